#include "forms/comment_detail_dialog.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "gui/command_wait.h"
#include "gui/file_dialog_folder.h"
#include "gui/list_keys.h"
#include "constants/kx_constants.h"
#include "document/kx_author_app.h"
#include "document/kx_author_doc.h"
#include "document/picture_refusal.h"
#include "forms/answer_comment_rules.h"
#include "forms/answer_dialog_support.h"
#include "forms/form_rules.h"
#include "forms/url_start_edit.h"
#include "shell/cp932_checks_wx.h"
#include "shell/wx_text.h"
#include "shell/held_text_filter.h"

namespace kx {
namespace {

/// A text as the record keeps it: lines end with CR LF (what the comment turns into "<br>").
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

std::string WithoutCr(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

}  // namespace

std::string CCommentDetailDlg::s_strImageFolder;

CCommentDetailDlg::CCommentDetailDlg(CKXAuthorDoc& doc, int row, std::vector<std::string> names, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, WxLiteral(u8"コメントの詳細設定")), m_pDoc(&doc), m_nRow(row), m_names(std::move(names)) {
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* listBox = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(u8"コメント構成(&S)"));
    m_elements = new wxListBox(listBox->GetStaticBox(), IDC_ELEMENTS, wxDefaultPosition,
                               ConvertDialogToPixels(wxSize(80, 140)), 0, nullptr, wxLB_SINGLE | wxLB_ALWAYS_SB);
    m_elements->SetToolTip(WxLiteral(u8"詳細設定する項目を選択してください。"));
    listBox->Add(m_elements, 1, wxEXPAND | wxALL, 4);
    top->Add(listBox, 0, wxEXPAND | wxALL, 6);

    auto* right = new wxBoxSizer(wxVERTICAL);
    auto group = [&](int id, const char8_t* label, std::vector<wxWindow*>& controls) {
        auto* box = new wxStaticBoxSizer(new wxStaticBox(this, id, WxLiteral(label)), wxHORIZONTAL);
        controls.push_back(box->GetStaticBox());
        right->Add(box, 0, wxEXPAND | wxBOTTOM, 4);
        return box;
    };
    auto* textBox = group(1349, u8"テキスト(&T)", m_textControls);
    m_text = new wxTextCtrl(textBox->GetStaticBox(), IDC_TEXT, wxEmptyString, wxDefaultPosition,
                            ConvertDialogToPixels(wxSize(240, 40)), wxTE_MULTILINE | wxHSCROLL);
    m_text->SetToolTip(WxLiteral(u8"テキストを入力してください。"));
    textBox->Add(m_text, 1, wxEXPAND | wxALL, 4);
    m_textControls.push_back(m_text);

    auto* imageBox = group(1350, u8"画像ファイル(&F)", m_imageControls);
    m_image = new wxTextCtrl(imageBox->GetStaticBox(), IDC_IMAGE_FILE);
    m_image->SetMaxLength(PATH_CHARS);
    m_browse = new wxButton(imageBox->GetStaticBox(), IDC_BROWSE, WxLiteral(u8"参照(&R)..."));
    m_browse->SetToolTip(WxLiteral(u8"画像ファイルを参照するダイアログ ボックスを表示します。"));
    imageBox->Add(m_image, 1, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    imageBox->Add(m_browse, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    m_imageControls.push_back(m_image);
    m_imageControls.push_back(m_browse);

    auto* nameBox = group(1351, u8"リンク名(&K)", m_linkControls);
    m_linkName = new wxTextCtrl(nameBox->GetStaticBox(), IDC_LINK_NAME);
    m_linkName->SetMaxLength(PATH_CHARS);
    m_linkName->SetToolTip(WxLiteral(u8"リンク名を入力してください。"));
    nameBox->Add(m_linkName, 1, wxALL, 4);
    m_linkControls.push_back(m_linkName);
    auto* urlBox = group(1352, u8"リンク先 URL(&L)", m_linkControls);
    m_linkUrl = new wxTextCtrl(urlBox->GetStaticBox(), IDC_LINK_URL);
    m_linkUrl->SetMaxLength(PATH_CHARS);
    m_linkUrl->SetToolTip(WxLiteral(u8"リンク先URLを入力してください。"));
    urlBox->Add(m_linkUrl, 1, wxALL, 4);
    m_linkControls.push_back(m_linkUrl);

    right->Add(MakeOkCancelButtons(*this), 0, wxALIGN_RIGHT | wxTOP, 4);
    top->Add(right, 1, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);
    // The texts keep what code page 932 holds as they come in; the image's path is taken whole
    // or refused, as a path is everywhere (TakeImagePath).
    for (wxTextCtrl* box : {m_text, m_linkName, m_linkUrl}) KeepHeldText(*box);
    // Files dropped while the dialog waits (under its own message) are refused to the drag
    // source; so are those that no picture element takes.
    AcceptDroppedFilesUnlessHeld(*this);
    Bind(wxEVT_DROP_FILES, [this](wxDropFilesEvent& event) {
        wxArrayString paths;
        for (int i = 0; i < event.GetNumberOfFiles(); ++i) paths.Add(event.GetFiles()[i]);
        if (!DropFiles(paths)) event.Skip();
    });

    for (const std::string& name : m_names) m_elements->Append(ToWx(name));
    m_elements->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelChangeElements(); });
    // Return, as a double click, gives the keys to the element's box, and presses no OK.
    OnRowActivated(*m_elements, [this] { OnDoubleClick(); });
    // Characters code page 932 cannot hold become '?' in the edit, and the author is told.
    m_text->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        StoreElement(COMMENT_ELEMENT_TEXT, WithCrLf(TakeTypedText(*m_text, this)), {});
    });
    m_image->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeImage(); });
    // Typing ends when the box loses the keyboard focus.
    m_image->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        m_bTypingImage = false;
        event.Skip();
    });
    auto storeLink = [this](wxCommandEvent&) {
        const std::string name = TakeTypedText(*m_linkName, this);
        StoreElement(COMMENT_ELEMENT_LINK, name, TakeTypedText(*m_linkUrl, this));
    };
    m_linkName->Bind(wxEVT_TEXT, storeLink);
    m_linkUrl->Bind(wxEVT_TEXT, storeLink);
    // The start of a URL is offered and stored as the element's target.
    MakeUrlStartEdit(*m_linkUrl, [this](const std::string& start) { m_linkUrl->SetValue(ToWx(start)); });
    m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (TakeImagePath()) EndDialogWith(*this, wxID_OK);
    }, wxID_OK);

    if (!m_names.empty()) m_elements->SetSelection(0);
    OnSelChangeElements();
    const std::string file = CKXAuthorApp::GetExistingFileName(FromWx(m_image->GetValue()),
                                                               Cp932Literal(u8"画像ファイル名を入力してください。"));
    m_image->SetToolTip(ToWx(file));
}

int CCommentDetailDlg::SelectedKind() const {
    const int s = m_elements->GetSelection();
    if (s == wxNOT_FOUND || s >= static_cast<int>(m_names.size())) return -1;
    return CommentElementKindOf(m_names[static_cast<std::size_t>(s)]);
}

void CCommentDetailDlg::OnSelChangeElements() {
    // A refused image path keeps its element shown, with the keys in its box.
    if (m_nShownElement != m_elements->GetSelection() && !TakeImagePath()) {
        m_elements->SetSelection(m_nShownElement);
        return;
    }
    m_nShownElement = m_elements->GetSelection();
    const int kind = SelectedKind();
    EnableElementControls(kind);
    LoadElement(kind);
}

bool CCommentDetailDlg::TakeImagePath() {
    if (!m_image->IsEnabled() || PathTextFromWx(m_image->GetValue(), this)) return true;
    m_image->SetFocus();
    return false;
}

void CCommentDetailDlg::EnableElementControls(int kind) {
    for (wxWindow* control : m_textControls) control->Enable(kind == COMMENT_ELEMENT_TEXT);
    for (wxWindow* control : m_imageControls) control->Enable(kind == COMMENT_ELEMENT_IMAGE);
    for (wxWindow* control : m_linkControls) control->Enable(kind == COMMENT_ELEMENT_LINK);
}

std::string CCommentDetailDlg::ReadSlot(int kind, bool second) const {
    const AnswerRecord record = CurrentAnswerRecord(*m_pDoc);
    const int k = GetElementOrdinal(m_names, m_elements->GetSelection());
    if (m_nRow < 0 || m_nRow >= ANSWER_CANDIDATE_SLOTS || k < 0 || k >= COMMENT_ELEMENT_SLOTS) return {};
    const auto r = static_cast<std::size_t>(m_nRow);
    const auto slot = static_cast<std::size_t>(k);
    switch (kind) {
        case COMMENT_ELEMENT_TEXT: return record.CommentTexts[r][slot];
        case COMMENT_ELEMENT_IMAGE: return record.CommentImages[r][slot];
        case COMMENT_ELEMENT_LINK: return second ? record.CommentLinkUrls[r][slot] : record.CommentLinkNames[r][slot];
        default: return {};
    }
}

void CCommentDetailDlg::LoadElement(int kind) {
    // Loading writes what the record holds: nothing is stored meanwhile.
    m_bLoading = 1;
    switch (kind) {
        case COMMENT_ELEMENT_TEXT: m_text->ChangeValue(ToWx(WithoutCr(ReadSlot(kind, false)))); break;
        case COMMENT_ELEMENT_IMAGE: m_image->ChangeValue(ToWx(ReadSlot(kind, false))); break;
        case COMMENT_ELEMENT_LINK:
            m_linkName->ChangeValue(ToWx(ReadSlot(kind, false)));
            m_linkUrl->ChangeValue(ToWx(ReadSlot(kind, true)));
            break;
        default: break;
    }
    m_bLoading = 0;
}

void CCommentDetailDlg::StoreElement(int kind, const std::string& first, const std::string& second) {
    if (m_bLoading != 0 || SelectedKind() != kind) return;
    const int k = GetElementOrdinal(m_names, m_elements->GetSelection());
    if (m_nRow < 0 || m_nRow >= ANSWER_CANDIDATE_SLOTS || k < 0 || k >= COMMENT_ELEMENT_SLOTS) return;
    AnswerRecord record = CurrentAnswerRecord(*m_pDoc);
    const auto r = static_cast<std::size_t>(m_nRow);
    const auto slot = static_cast<std::size_t>(k);
    switch (kind) {
        case COMMENT_ELEMENT_TEXT: record.CommentTexts[r][slot] = first; break;
        case COMMENT_ELEMENT_IMAGE: record.CommentImages[r][slot] = first; break;
        case COMMENT_ELEMENT_LINK:
            record.CommentLinkNames[r][slot] = first;
            record.CommentLinkUrls[r][slot] = second;
            break;
        default: return;
    }
    StoreCurrentAnswerRecord(*m_pDoc, std::move(record));
}

void CCommentDetailDlg::OnChangeImage() {
    if (m_bLoading != 0 || SelectedKind() != COMMENT_ELEMENT_IMAGE) return;
    // A path code page 932 cannot hold exactly would name another file: the element keeps its
    // file until the path is mended, and OK refuses it (TakeImagePath).
    const std::string utf8 = m_image->GetValue().utf8_string();
    if (!CharsWithoutCp932Form(utf8, true).empty()) return;
    const std::string path = ToCp932(utf8);
    // Letters typed one by one are taken as they come; the picture before the first of them is
    // what a refusal puts back.
    const std::string stored = ReadSlot(COMMENT_ELEMENT_IMAGE, false);
    const bool typed = wxWindow::FindFocus() == m_image && IsTypingStep(stored, path);
    if (!typed) {
        m_bTypingImage = false;
    } else if (!m_bTypingImage) {
        m_bTypingImage = true;
        m_strImageBeforeTyping = stored;
    }
    if (!PictureFitsOrTell(m_pDoc->m_pApp->Host(), path)) {
        // Typed, the element took the letters before the last one: it gets back the picture it
        // had before the typing, whole.
        if (typed) {
            m_bTypingImage = false;
            CallAfter([this] {
                StoreElement(COMMENT_ELEMENT_IMAGE, m_strImageBeforeTyping, {});
                LoadElement(COMMENT_ELEMENT_IMAGE);
            });
        } else {
            CallAfter([this] { LoadElement(COMMENT_ELEMENT_IMAGE); });
        }
        return;
    }
    StoreElement(COMMENT_ELEMENT_IMAGE, path, {});
}

void CCommentDetailDlg::OnDoubleClick() {
    switch (SelectedKind()) {
        case COMMENT_ELEMENT_TEXT: m_text->SetFocus(); break;
        case COMMENT_ELEMENT_IMAGE: m_image->SetFocus(); break;
        case COMMENT_ELEMENT_LINK: m_linkName->SetFocus(); break;
        default: wxBell(); break;
    }
}

void CCommentDetailDlg::OnBrowse() {
    if (s_strImageFolder.empty()) m_pDoc->m_pApp->GetMyPicturesFolder(s_strImageFolder);
    wxFileDialog dialog(this, WxLiteral(u8"画像ファイルを開く"), FileDialogFolder(ToWx(s_strImageFolder)), FileDialogName(m_image->GetValue()),
                        WxLiteral(u8"すべての画像ファイル (*.jpg,*.gif,*.bmp,*.png)|*.jpg;*.gif;*.bmp;*.png|"
                                  u8"JPEG ファイル (*.jp*)|*.jp*|GIF ファイル (*.gif)|*.gif|"
                                  u8"BMP ファイル (*.bmp,*dib)|*.bmp;*dib|PNG ファイル (*.png)|*.png|"
                                  u8"すべてのファイル (*.*)|*.*"),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    // A path that code page 932 cannot hold would name another file: refused with a message.
    const std::optional<std::string> path = PathTextFromWx(dialog.GetPath(), this);
    if (!path) return;
    s_strImageFolder = CKXAuthorApp::GetFolderPart(*path);
    m_image->SetValue(ToWx(*path));
}

bool CCommentDetailDlg::DropFiles(const wxArrayString& paths) {
    // Only an image element takes a dropped file; any other keeps its strings.
    if (paths.empty() || SelectedKind() != COMMENT_ELEMENT_IMAGE) return false;
    if (!PathTextFromWx(paths.Last(), this)) return false;
    m_image->SetValue(paths.Last().Left(PATH_CHARS - 1));
    m_image->SetFocus();
    return true;
}

}  // namespace kx
