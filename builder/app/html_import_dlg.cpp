/*
 * Runs the modal dialog in which the author orders the pages to import, names the package and may
 * point to a LOM file. The order and the selected row live in m_list, and the list control only
 * mirrors them. The handlers that change the pages or their order alter m_list first and then call
 * FillRows, which rebuilds the rows and ends in UpdateButtons. In the other direction only
 * OnSelect carries the control's selection back into m_list. OnOk checks the input, stores title
 * and LOM path as CP932 and ends the dialog, so these two are to be read only after wxID_OK.
 */
#include "html_import_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dnd.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "bitmap_push_button.h"
#include "builder_dialogs.h"
#include "builder_texts.h"
#include "kxsb_app.h"
#include "kxsb_constants.h"
#include "path/path_codec.h"
#include "text/cp932_compare.h"

namespace kx::sb {
namespace {

/// Pages dropped on the dialog: every file whose extension begins with ".htm".
class PageDropTarget final : public wxFileDropTarget {
public:
    explicit PageDropTarget(CHtmlImportDlg& dialog) : m_dialog(&dialog) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override {
        std::vector<std::string> pages;
        for (const wxString& file : files) {
            const std::string path = PathText(std::filesystem::path(file.utf8_string()));
            // The extension is lower-cased before the test, so PAGE.HTML passes as ".html" just as
            // page.htm does; other files are left out without a message.
            if (LowerAsciiCp932(CKXSBuilderApp::GetExtension(path)).starts_with(".htm")) pages.push_back(path);
        }
        // Runs even when no dropped file matched; AddFiles then gets an empty vector.
        m_dialog->AddFiles(pages);
        m_dialog->FileList()->SetFocus();
        return true;
    }

private:
    // Not owned. The dialog owns this target through SetDropTarget, so the pointer stays valid for
    // the target's whole life.
    CHtmlImportDlg* m_dialog;
};

}  // namespace

CHtmlImportDlg::CHtmlImportDlg(wxWindow* parent, BuilderDialogs& dialogs,
                               std::function<std::vector<std::string>()> selectPages, std::vector<std::string> paths)
    : wxDialog(parent, 150, Wx(u8"Kexomind Author 教材 HTML ファイルの取り込み(2/2)"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_dialogs(&dialogs),
      m_selectPages(std::move(selectPages)) {
    // Goes straight to m_list rather than through AddFiles, which would refill a list control that
    // does not exist yet.
    m_list.Load(std::move(paths));
    auto* grid = new wxFlexGridSizer(3, 4, 4);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, Wx(u8"タイトル(&T):")), 0, wxALIGN_CENTRE_VERTICAL);
    m_title = new wxTextCtrl(this, IDC_TITLE);
    grid->Add(m_title, 1, wxEXPAND);
    // Fills the third column of the title row; without it the LOM label would move up into that
    // row and shift every later cell.
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(this, wxID_ANY, Wx(u8"LOM(&M):")), 0, wxALIGN_CENTRE_VERTICAL);
    m_lom = new wxTextCtrl(this, IDC_LOM);
    grid->Add(m_lom, 1, wxEXPAND);
    auto* browse = new CBitmapPushButton(this, IDC_BROWSE);
    browse->SetBitmap(BuilderButtonStrip(IDB_BROWSE), 17, wxColour(255, 0, 255));
    grid->Add(browse);

    m_fileList = new wxListCtrl(this, IDC_FILE_LIST, wxDefaultPosition, wxSize(360, 220),
                                wxLC_REPORT | wxLC_SINGLE_SEL);
    m_fileList->AppendColumn(Wx(u8"ファイル名"), wxLIST_FORMAT_LEFT, 340);
    auto* side = new wxBoxSizer(wxVERTICAL);
    auto* up = new CBitmapPushButton(this, IDC_UP);
    up->SetBitmap(BuilderButtonStrip(IDB_UP), 17, wxColour(255, 0, 255));
    auto* down = new CBitmapPushButton(this, IDC_DOWN);
    down->SetBitmap(BuilderButtonStrip(IDB_DOWN), 17, wxColour(255, 0, 255));
    m_up = up;
    m_down = down;
    m_add = new wxButton(this, IDC_ADD, Wx(u8"追加(&A)..."));
    m_delete = new wxButton(this, IDC_DELETE, Wx(u8"削除(&D)"));
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_up, m_down, m_add, m_delete}) side->Add(w, 0, wxBOTTOM | wxEXPAND, 4);
    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    listRow->Add(m_fileList, 1, wxEXPAND | wxRIGHT, 4);
    listRow->Add(side, 0);
    m_sortByNumber = new wxCheckBox(this, IDC_SORT_BY_NUMBER, Wx(u8"ファイル名の数字で並び替える(&N)"));

    m_ok = new wxButton(this, wxID_OK, "OK");
    m_ok->SetDefault();  // Return in the title presses it, once it is enabled
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(m_ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, Wx(u8"キャンセル")));
    buttons->Realize();

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(grid, 0, wxEXPAND | wxALL, 8);
    all->Add(listRow, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    all->Add(m_sortByNumber, 0, wxALL, 8);
    all->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(all);

    m_title->SetToolTip(Wx(u8"タイトルを入力してください。"));
    m_fileList->SetToolTip(Wx(u8"Kexomind Author 教材 HTML ファイル リストです。(ドロップ可)"));
    m_up->SetToolTip(Wx(u8"一つ上へ移動します。"));
    m_down->SetToolTip(Wx(u8"一つ下へ移動します。"));
    m_add->SetToolTip(Wx(u8"選択ファイルの下に新しいファイルを追加します。"));
    m_delete->SetToolTip(Wx(u8"選択ファイルをファイル一覧から削除します。"));
    m_sortByNumber->SetToolTip(Wx(u8"ファイル名の数字で昇順に並び替えます。"));
    m_lom->SetToolTip(Wx(u8"LOM ファイルを指定する場合はパスを入力してください。"));
    browse->SetToolTip(Wx(u8"LOM ファイルを参照するダイアログ ボックスを表示します。"));
    SetDropTarget(new PageDropTarget(*this));

    m_fileList->Bind(wxEVT_LIST_ITEM_SELECTED, &CHtmlImportDlg::OnSelect, this);
    // Deselection shares the handler with selection because OnSelect reads the control's current
    // state instead of the event.
    m_fileList->Bind(wxEVT_LIST_ITEM_DESELECTED, &CHtmlImportDlg::OnSelect, this);
    m_fileList->Bind(wxEVT_LIST_COL_CLICK, &CHtmlImportDlg::OnColumnClick, this);
    m_title->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateButtons(); });
    Bind(wxEVT_BUTTON, &CHtmlImportDlg::OnUp, this, IDC_UP);
    Bind(wxEVT_BUTTON, &CHtmlImportDlg::OnDown, this, IDC_DOWN);
    Bind(wxEVT_BUTTON, &CHtmlImportDlg::OnAdd, this, IDC_ADD);
    Bind(wxEVT_BUTTON, &CHtmlImportDlg::OnDelete, this, IDC_DELETE);
    Bind(wxEVT_BUTTON, &CHtmlImportDlg::OnBrowse, this, IDC_BROWSE);
    // OnOk does not skip the event, so wxDialog's own OK handling stays out and a refused input
    // keeps the dialog open.
    Bind(wxEVT_BUTTON, &CHtmlImportDlg::OnOk, this, wxID_OK);
    // Must come last: it touches the list control, the title and the buttons, all of which have to
    // exist by now.
    FillRows();
}

// Rebuilds all rows so that row i is entry i of m_list; OnSelect relies on this match when it
// passes a row number back.
void CHtmlImportDlg::FillRows() {
    m_fileList->DeleteAllItems();
    const std::vector<std::string> names = m_list.Names();
    for (std::size_t i = 0; i < names.size(); ++i) m_fileList->InsertItem(static_cast<long>(i), ToWxText(names[i]));
    if (m_list.Selection() >= 0) {
        m_fileList->SetItemState(m_list.Selection(), wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_fileList->EnsureVisible(m_list.Selection());
    }
    // Needed even without a selection, when no select event would refresh the buttons.
    UpdateButtons();
}

void CHtmlImportDlg::UpdateButtons() {
    const bool rows = !m_list.Paths().empty();
    m_ok->Enable(!m_title->GetValue().empty() && rows);
    m_up->Enable(m_list.CanMoveUp());
    m_down->Enable(m_list.CanMoveDown());
    m_delete->Enable(rows && m_list.Selection() >= 0);
}

bool CHtmlImportDlg::AddFiles(const std::vector<std::string>& paths) {
    int added = 0;
    const int dropped = m_list.Add(paths, &added);
    if (dropped > 0) {
        std::string text = MSG_KXSB_SAME_NAME_ADDED;
        // The message text must contain "%d": were it not found, replace would throw
        // std::out_of_range. With two pages dropped, "%d" becomes "2".
        text.replace(text.find("%d"), 2, std::to_string(dropped));
        wxMessageDialog(this, ToWxText(text), BuilderTitle(), wxOK | wxICON_INFORMATION).ShowModal();
    }
    FillRows();
    return added > 0;
}

void CHtmlImportDlg::OnSelect(wxListEvent&) {
    // GetNextItem gives -1 when no row is selected, and FillRows and UpdateButtons take a negative
    // selection as none.
    m_list.Select(static_cast<int>(m_fileList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)));
    UpdateButtons();
}

void CHtmlImportDlg::OnColumnClick(wxListEvent&) {
    // The check box is read only here, so ticking it changes nothing until the column header is
    // clicked.
    m_list.Sort(m_sortByNumber->GetValue());
    FillRows();
}

void CHtmlImportDlg::OnUp(wxCommandEvent&) {
    m_list.MoveUp();
    FillRows();
}

void CHtmlImportDlg::OnDown(wxCommandEvent&) {
    m_list.MoveDown();
    FillRows();
}

void CHtmlImportDlg::OnAdd(wxCommandEvent&) {
    // Calling an empty std::function would throw, so without a page selector the button does
    // nothing.
    if (m_selectPages) AddFiles(m_selectPages());
}

void CHtmlImportDlg::OnDelete(wxCommandEvent&) {
    m_list.RemoveSelected();
    FillRows();
}

void CHtmlImportDlg::OnBrowse(wxCommandEvent&) {
    const std::optional<std::string> path = m_dialogs->ChooseLomFile(this);
    if (!path) return;
    // The package's manifest is refused as LOM file; lower-casing the name catches any spelling in
    // capitals, provided the constant itself is lower case.
    if (LowerAsciiCp932(CKXSBuilderApp::GetFileName(*path, false)) == KXSB_MANIFEST_FILE) {
        wxMessageDialog(this, ToWxText(MSG_KXSB_LOM_IS_MANIFEST), BuilderTitle(), wxOK | wxICON_INFORMATION).ShowModal();
        m_lom->SetFocus();
        return;
    }
    m_lom->SetValue(ToWxText(*path));
}

void CHtmlImportDlg::OnOk(wxCommandEvent&) {
    if (m_title->GetValue().empty() || m_list.Paths().empty()) return;
    wxString lom = m_lom->GetValue();
    // Trims the copy at both ends and leaves the field as typed. A path of blanks becomes empty
    // and so counts as no LOM file, whereas the title keeps its blanks.
    lom.Trim(true).Trim(false);
    // The manifest and the file names are code page 932: a text it cannot hold is refused.
    for (wxTextCtrl* edit : {m_title, m_lom}) {
        const wxString text = edit == m_title ? m_title->GetValue() : lom;
        if (Cp932FromUtf8(text.utf8_string()).lossy) {
            wxMessageDialog(this, text + "\n\n" + Wx(u8"この文字列には Shift_JIS で表せない文字が含まれています。"),
                            BuilderTitle(), wxOK | wxICON_WARNING)
                .ShowModal();
            edit->SetFocus();
            return;
        }
    }
    // Converted only after the loop above has shown that both texts fit CP932. If the LOM file
    // then proves missing, the members are already set, but the next accepted OK overwrites them.
    m_strTitle = FromWxText(m_title->GetValue());
    m_strLomPath = FromWxText(lom);
    if (!m_strLomPath.empty() && !CKXSBuilderApp::FileExists(m_strLomPath)) {
        wxMessageDialog(this, ToWxText(m_strLomPath + "\n\n" + MSG_KXSB_LOM_MISSING), BuilderTitle(),
                        wxOK | wxICON_WARNING)
            .ShowModal();
        m_lom->SetFocus();
        return;
    }
    EndModal(wxID_OK);
}

}  // namespace kx::sb
