/*
 * Runs a five-page wizard that collects a text and the blanks in it. The text page takes its text
 * from typing, a file dialog or a dropped file, and each route ends by storing it in the
 * application's m_strClozeText. The wizard does not hand data from page to page: OnBack and OnNext
 * read the application's cloze members to decide whether a move is allowed and how far it goes.
 * The constructor empties those members before it builds the pages, and OnFinish sorts the blanks
 * before it closes the dialog.
 */
#include "questions/cloze_wizard_dlg.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "gui/command_wait.h"
#include "gui/file_dialog_folder.h"
#include "document/kx_author_app.h"
#include "path/path_codec.h"
#include "questions/cloze_item_pages.h"
#include "questions/cloze_rules.h"
#include "shell/wx_text.h"
#include "shell/held_text_filter.h"

namespace kx {
namespace {

constexpr int IDD_CLOZE_WIZARD = 280;
constexpr int IDD_CLOZE_WELCOME = 281;
constexpr int IDD_CLOZE_TEXT = 282;
constexpr int IDD_CLOZE_FINISH = 285;
/// The first page's picture; page i shows picture 288 + i.
constexpr int IDB_CLOZE_FIRST = 288;
// Pages count from 0, so LAST_PAGE has to stay CLOZE_PAGES - 1. A page added or moved also changes
// ITEM_PAGE, TEXT_PAGE and the two-page steps in OnBack and OnNext.
constexpr int CLOZE_PAGES = 5;
constexpr int IDC_CLOZE_TEXT = 1321;
constexpr int IDC_CLOZE_BROWSE = 1198;

/// The page index of the blanks page and of the last page.
constexpr int ITEM_PAGE = 2;
constexpr int TEXT_PAGE = 1;
constexpr int LAST_PAGE = 4;

/// A page made of its instruction alone (introduction and completion).
class CClozePlainPage : public CWizardPageDlg {
public:
    CClozePlainPage(wxWindow* frame, int id, int picture, const char8_t* text, const char8_t* more)
        : CWizardPageDlg(frame, id, picture) {
        Content()->Add(new wxStaticText(this, 1148, WxLiteral(text)), 0, wxBOTTOM, 10);
        if (more != nullptr) Content()->Add(new wxStaticText(this, wxID_STATIC, WxLiteral(more)));
    }
};

/// The folder the text file dialog opens in; kept for the program's whole run.
std::string& BrowseFolder() {
    // Empty until the first browse, when OnBrowse fills it. The reference lets OnBrowse write the
    // new folder straight back.
    static std::string folder;
    return folder;
}

std::filesystem::path PathOf(const wxString& path) {
    // Goes through UTF-8 and char8_t because a path built from a plain char string is read in the
    // platform's narrow encoding, which on Windows can garble Japanese file names.
    const wxScopedCharBuffer utf8 = path.utf8_str();
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.length()));
}

}  // namespace

// ---- Page 2: the text -------------------------------------------------------------------------

CClozeTextPage::CClozeTextPage(wxWindow* frame, CKXAuthorApp& app)
    : CWizardPageDlg(frame, IDD_CLOZE_TEXT, IDB_CLOZE_FIRST + 1), m_pApp(&app) {
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(this, 1148,
                              WxLiteral(u8"文章となる文字列を次の何れかの方法で指定してください。\na. テキスト ファイルを参照する。\nb. テキスト ファイルをドロップする。\nc. 文字列を直接入力する。")),
             1, wxRIGHT, 5);
    // A push button of the desktop's own size, as the wizard's buttons below.
    m_browse = new wxButton(this, IDC_CLOZE_BROWSE, WxLiteral(u8"参照(&R)"));
    m_browse->SetToolTip(WxLiteral(u8"テキスト文書を開く"));
    top->Add(m_browse, 0, wxALIGN_BOTTOM);
    Content()->Add(top, 0, wxEXPAND | wxBOTTOM, 5);
    m_editText = new wxTextCtrl(this, IDC_CLOZE_TEXT, wxEmptyString, wxDefaultPosition,
                                ConvertDialogToPixels(wxSize(189, 137)), wxTE_MULTILINE);
    // A multi-line edit of this toolkit takes no length limit: a typed text that grows too long
    // beeps (OnTextChanged), and a text taken from a file is cut (SetText).
    m_editText->SetToolTip(WxLiteral(u8"文章"));
    KeepHeldText(*m_editText, {}, WxLiteral(u8"文章"));
    Content()->Add(m_editText, 1, wxEXPAND);

    m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    m_editText->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnTextChanged(); });
    // Files may be dropped on the page and on its edit.
    const auto drop = [this](wxDropFilesEvent& event) {
        std::vector<std::filesystem::path> files;
        for (int i = 0; i < event.GetNumberOfFiles(); ++i) files.push_back(PathOf(event.GetFiles()[i]));
        OnDropFiles(files);
    };
    AcceptDroppedFilesUnlessHeld(*this);
    Bind(wxEVT_DROP_FILES, drop);
    AcceptDroppedFilesUnlessHeld(*m_editText);
    m_editText->Bind(wxEVT_DROP_FILES, drop);
}

wxWindow* CClozeTextPage::StartControl() const { return m_editText; }

// Runs for changes the user makes in the edit; SetText uses ChangeValue, which sends no text
// event. The limit counts bytes of the converted string, so a kanji counts more than once.
void CClozeTextPage::OnTextChanged() {
    const std::string text = FromWx(m_editText->GetValue());
    if (text.size() > MAX_CLOZE_TEXT_BYTES) {
        wxBell();
    } else {
        m_pApp->ResetStatusText(true);
    }
    m_pApp->m_strClozeText = text;
}

void CClozeTextPage::OnBrowse() {
    std::string& folder = BrowseFolder();
    // First browse of the run: start in the documents folder. Later ones start where the last file
    // was chosen.
    if (folder.empty()) m_pApp->GetMyDocumentsFolder(folder);
    wxFileDialog dialog(this, WxLiteral(u8"テキスト文書を開く"), FileDialogFolder(ToWx(folder)), wxEmptyString,
                        WxLiteral(u8"テキスト文書 (*.txt)|*.txt|すべてのファイル (*.*)|*"),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    const std::filesystem::path path = PathOf(dialog.GetPath());
    // Reached only after OK, so a cancelled dialog does not move the remembered folder.
    folder = CKXAuthorApp::GetFolderPart(PathText(path));
    TakeTextFile(path);
}

void CClozeTextPage::OnDropFiles(const std::vector<std::filesystem::path>& files) {
    if (files.empty()) return;
    // Only one text fits the page: of three dropped files, the third is read and the other two are
    // ignored.
    TakeTextFile(files.back());
}

void CClozeTextPage::TakeTextFile(const std::filesystem::path& path) {
    std::string text = ReadClozeTextFile(path);
    if (text.empty()) wxBell();
    // An empty result is passed on as well, so after the beep the edit and the stored text are
    // empty too.
    SetText(std::move(text));
}

void CClozeTextPage::SetText(std::string text) {
    // CutClozeText shortens this function's own copy in place, and its result decides between the
    // message and a cleared status line.
    if (CutClozeText(text)) {
        m_pApp->MessageBoxText(ClozeTextTooLongMessage());
    } else {
        m_pApp->ResetStatusText(true);
    }
    // ChangeValue sends no text event, so OnTextChanged does not run and the stored text has to be
    // set below.
    m_editText->ChangeValue(ToWx(text));
    m_editText->SetFocus();
    // The text as the edit holds it: the blanks are marked on the edit's characters.
    m_pApp->m_strClozeText = FromWx(m_editText->GetValue());
}

// ---- The wizard -------------------------------------------------------------------------------

CClozeWizardDlg::CClozeWizardDlg(CKXAuthorApp& app, wxWindow* parent)
    : CWizardFrameDlg(parent, IDD_CLOZE_WIZARD, CLOZE_PAGES), m_pApp(&app) {
    ResetClozeData(app);
    // The order of the AddPage calls gives the page numbers: introduction 0, text 1, blanks 2,
    // candidates 3, completion 4.
    AddPage(new CClozePlainPage(this, IDD_CLOZE_WELCOME, IDB_CLOZE_FIRST,
                                u8"穴埋め問題ウィザードです。\nウィザードで穴埋め問題が作成できます。",
                                u8"継続するときは<次へ>を選択してください..."));
    m_textPage = new CClozeTextPage(this, app);
    AddPage(m_textPage);
    m_itemPage = new CClozeItemPage(this, app);
    AddPage(m_itemPage);
    m_answerPage = new CClozeAnswerPage(this, app);
    AddPage(m_answerPage);
    AddPage(new CClozePlainPage(this, IDD_CLOZE_FINISH, IDB_CLOZE_FIRST + 4,
                                u8"設定は完了しました。\n\n<完了>の選択で、穴埋め問題の作成を開始します...", nullptr));
    ShowFirstPage();
}

void CClozeWizardDlg::UpdateCaption(int index) { SetTitle(ToWx(ClozeWizardCaption(index))); }

void CClozeWizardDlg::OnBack() {
    const int index = GetPageIndex();
    // The blanks are marked on the characters of the text, so the text page stays out of reach
    // while a blank exists; otherwise the text could change under them.
    if (index == ITEM_PAGE && m_pApp->m_nClozeItemCount > 0) {
        m_pApp->Host().ShowMessage(Cp932Literal(u8"穴埋め項目が") + std::to_string(m_pApp->m_nClozeItemCount) +
                                       Cp932Literal(u8"項目設定されています。\n穴埋め項目が存在すると前に戻れません。"),
                                   MessageIcon::Information);
        return;
    }
    // With free input the candidates page is passed over: from page 4 a step of 2 lands on the
    // blanks page, 2.
    GoBack(index == LAST_PAGE && m_pApp->m_bClozeFreeInput == 1 ? 2 : 1);
}

void CClozeWizardDlg::OnNext() {
    const int index = GetPageIndex();
    int width = 1;
    // Tests the stored text, not the edit; OnTextChanged and SetText keep the two in step.
    if (index == TEXT_PAGE && m_pApp->m_strClozeText.empty()) {
        m_pApp->Host().ShowMessage(Cp932Literal(u8"文章となる文字列が空です。"), MessageIcon::Information);
        return;
    }
    if (index == ITEM_PAGE) {
        if (m_pApp->m_nClozeItemCount <= 0) {
            m_pApp->Host().ShowMessage(Cp932Literal(u8"穴埋め項目の設定が一つもありません。"), MessageIcon::Information);
            return;
        }
        // The counterpart of the skip in OnBack: 2 + 2 leads straight to the completion page, 4.
        if (m_pApp->m_bClozeFreeInput == 1) width = 2;
    }
    GoNext(width);
    // The index is read again because GoNext has moved on; the page now in view is told, not the
    // one just left.
    GetPage(GetPageIndex())->OnPageShown(GetPageIndex());
}

void CClozeWizardDlg::OnFinish() {
    // Sorted before the dialog closes, so whoever receives wxID_OK finds the blanks already in
    // order.
    SortClozeItems(m_pApp->m_clozeItems);
    EndWizard(wxID_OK);
}

}  // namespace kx
