/*
 * Two modal dialogs for saving several materials in one batch. CBatchSaveDialog lists the settings
 * stored for one mode and runs an existing or a new one, and CBatchSettingDialog edits one
 * setting, that is, its name and its pairs of source and output paths. EditSetting opens the
 * second over the first, writes the result through m_store and reads the index again. OnOK then
 * reads the chosen setting back from the store and leaves its paths in m_sources and m_outputs.
 * Rows are matched by position throughout: source row k belongs to output row k, and entry k of
 * the drop-down list to m_rows[k].
 */
#include "shell/batch_save_dialogs_wx.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "gui/command_wait.h"
#include "gui/file_dialog_folder.h"
#include "gui/list_keys.h"
#include "checks/report_line.h"
#include "document/chosen_link.h"
#include "document/kx_author_app.h"
#include "path/path_codec.h"
#include "publish/batch_save.h"
#include "publish/batch_save_texts.h"
#include "publish/ftp_save_texts.h"
#include "shell/cp932_checks_wx.h"
#include "shell/dialog_layout_wx.h"
#include "shell/open_material_folder.h"
#include "shell/wx_text.h"
#include "text/cp932.h"
#include "text/cp932_compare.h"
#include "shell/held_text_filter.h"

namespace kx {
namespace {

/// The characters a setting name may not hold (it names a file).
const std::string SETTING_NAME_FORBIDDEN_CHARS = "\\/:*?<>|\"";

/// The folder of the first source of the last add, for the rest of the program run.
std::string& AddFolder() {
    // Handed out by reference, so that OnAdd reads its opening folder from here and writes the
    // next one through the same name. Dialogs opened later in the run, of whatever mode, share it.
    static std::string folder;
    return folder;
}

/// The radio button chosen last, for the rest of the program run.
int& LastRadio() {
    // OnRadio writes through the reference and the constructor of the next CBatchSaveDialog reads
    // it. One value serves the three modes, so a choice made in one kind of batch shows in
    // another.
    static int id = IDC_BATCH_NEW;
    return id;
}

// Text for the host's message boxes is put together in CP932, together with paths and names from
// the lists. Labels and tips of the wx controls go through WxLiteral instead.
std::string Text(const char8_t* utf8) { return Cp932Literal(utf8); }

// The list's rows as program text, in list order, so that an index into the result is also a row
// number in the list.
std::vector<std::string> Rows(const wxListBox& list) {
    std::vector<std::string> rows;
    for (unsigned i = 0; i < list.GetCount(); ++i) rows.push_back(FromWx(list.GetString(i)));
    return rows;
}

// Compares whole paths with letter case ignored: "Unit1.htm" counts as listed when "unit1.htm" is
// there in the same folder.
bool IsListed(const std::string& text, const wxListBox& list) {
    const std::vector<std::string> rows = Rows(list);
    return std::any_of(rows.begin(), rows.end(), [&](const std::string& row) { return EqualIgnoringCaseCp932(row, text); });
}

/// The first two rows that have the same file name (letter case ignored); nothing when every
/// file name is a row's own.
std::optional<std::pair<std::string, std::string>> FirstSameFileNames(const wxListBox& list) {
    // Each row is compared with the rows after it, so the pair found has the earliest possible
    // first row. With a/x.htm, a/y.htm and b/X.htm, i = 0 and j = 2 match and the first and third
    // rows are returned.
    const std::vector<std::string> rows = Rows(list);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            if (EqualIgnoringCaseCp932(CKXAuthorApp::GetFileName(rows[i], false),
                                       CKXAuthorApp::GetFileName(rows[j], false))) {
                // Whole paths are returned, as the message of OnSameFolder shows both rows beneath
                // the name they share.
                return std::pair{rows[i], rows[j]};
            }
        }
    }
    return std::nullopt;
}

wxButton* Button(wxWindow* parent, int id, const char8_t* label, const char8_t* tip) {
    auto* button = new wxButton(parent, id, WxLiteral(label));
    button->SetToolTip(WxLiteral(tip));
    return button;
}

/// A list of paths, one selected at a time, in the order they were added, scrolling both ways.
wxListBox* PathList(wxWindow* parent, int id, const char8_t* tip) {
    // The size is given in dialog units, so it follows the dialog's font. The parent window owns
    // the control and deletes it.
    auto* list = new wxListBox(parent, id, wxDefaultPosition, parent->ConvertDialogToPixels(wxSize(260, 60)), 0,
                               nullptr, wxLB_SINGLE | wxLB_HSCROLL | wxLB_ALWAYS_SB);
    list->SetToolTip(WxLiteral(tip));
    return list;
}

/// OK (the default button) and Cancel at the bottom right of column; the OK button.
wxButton* AddOkCancel(wxDialog& dialog, wxSizer* column, int margin) {
    auto* buttons = new wxStdDialogButtonSizer();
    auto* ok = new wxButton(&dialog, wxID_OK, "OK");
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(&dialog, wxID_CANCEL, WxLiteral(u8"キャンセル")));
    // Realize puts the buttons in the platform's own order, and has to come after both have been
    // added.
    buttons->Realize();
    column->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, margin);
    // Returned so that a dialog can disable it. The setting dialog does so while its name is blank
    // or its list empty; the batch-save dialog leaves it enabled and checks in its OnOK.
    return ok;
}

/// Tells which two sources of a setting would be written to one page.
void TellSharedOutput(DocumentHost& host, const std::vector<std::string>& sources,
                      const std::vector<std::string>& outputs, const SharedBatchOutput& shared) {
    host.ShowMessage(SharedBatchOutputText(sources, outputs, shared), MessageIcon::Information);
}

/// True when the setting was stored; else tells which of its files failed.
bool Stored(DocumentHost& host, BatchSettingStore result, const std::string& name, const char8_t* indexFailed,
            const char8_t* fileFailed) {
    switch (result) {
        // One that waits for another program's lock is stored when it lets it go; the list
        // shows it meanwhile, and the end names it if it never is.
        case BatchSettingStore::Stored:
        case BatchSettingStore::Waiting: return true;
        case BatchSettingStore::NameTaken:
            // Stored by another program since the list was read.
            host.ShowMessage(FormatReportText(Text(u8"'%s'\n\n既に登録されている設定名です。\n別の設定名に変更してください。"), {name}),
                             MessageIcon::Information);
            return false;
        case BatchSettingStore::IndexFailed: host.ShowMessage(Text(indexFailed), MessageIcon::None); return false;
        case BatchSettingStore::FileFailed: host.ShowMessage(Text(fileFailed), MessageIcon::None); return false;
    }
    // Reached only by a value outside the enumerators, which counts as not stored.
    return false;
}

// Cuts spaces and tabs at both ends and keeps those inside. For two blanks, "unit 1" and one
// blank, first is 2 and the last match 7, so 7 - 2 + 1 = 6 bytes remain. Working on bytes cannot
// split a CP932 character, since its second byte is 0x40 or above and so is neither a space nor a
// tab.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    // Text of blanks alone has no first character to keep, and the substr below would throw on
    // npos.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// ---- The setting dialog -------------------------------------------------------------------------

CBatchSettingDialog::CBatchSettingDialog(CKXAuthorApp& app, int mode, bool bExisting,
                                         std::vector<std::string> existingNames, std::string name,
                                         std::vector<std::string> sources, std::vector<std::string> outputs,
                                         BrowseFtpOutputFn browseFtp, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_strName(std::move(name)),
      m_app(app),
      m_nMode(mode),
      m_bExisting(bExisting),
      m_existingNames(std::move(existingNames)),
      m_browseFtp(std::move(browseFtp)) {
    // The titles stand in the order of the mode numbers. The clamp guards only this table lookup;
    // m_nMode keeps the mode as it was passed.
    static const char8_t* const kModes[] = {u8" - [FTP]", u8" - [ローカル]", u8" - [P2P]"};
    SetTitle(WxLiteral(u8"一括保存の設定") + WxLiteral(kModes[std::clamp(mode, 0, 2)]) +
             WxLiteral(bExisting ? u8" - [変更]" : u8" - [新規]"));
    // The name at opening has two uses later: OnOK puts it back when a typed name is refused, and
    // ValidateName lets an existing setting keep it.
    m_strOldName = m_strName;

    const int gap = ConvertDialogToPixels(wxSize(DIALOG_GAP, 0)).x;
    const int margin = ConvertDialogToPixels(wxSize(DIALOG_MARGIN, 0)).x;
    auto* column = new wxBoxSizer(wxVERTICAL);

    // The controls are children of the static box, not of the dialog. Their command events still
    // climb to the dialog, which is why the Bind calls below can sit on it and tell the controls
    // apart by id.
    auto* nameBox = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(u8"設定名(&N)"));
    m_nameEdit = new wxTextCtrl(nameBox->GetStaticBox(), IDC_SETTING_NAME, ToWx(m_strName));
    m_nameEdit->SetMaxLength(BATCH_SETTING_NAME_MAX);
    m_nameEdit->SetToolTip(WxLiteral(u8"一括保存の設定名を入力してください。"));
    KeepHeldText(*m_nameEdit);
    nameBox->Add(m_nameEdit, 0, wxEXPAND | wxALL, gap);
    column->Add(nameBox, 0, wxEXPAND | wxALL, margin);

    auto* sourceBox = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(u8"[出力元] 教材ソース ファイル(&S)"));
    m_sourceList = PathList(sourceBox->GetStaticBox(), IDC_SETTING_SOURCES, u8"元になる教材ソース ファイル(.kxa)の一覧です。");
    sourceBox->Add(m_sourceList, 1, wxEXPAND | wxALL, gap);
    auto* sourceButtons = new wxBoxSizer(wxHORIZONTAL);
    wxWindow* sourceParent = sourceBox->GetStaticBox();
    sourceButtons->Add(Button(sourceParent, IDC_SETTING_ADD, u8"追加(&A)",
                              u8"教材ソース ファイル(.kxa)を参照するダイアログ ボックスを表示します。"));
    m_delete = Button(sourceParent, IDC_SETTING_DELETE, u8"削除(&D)", u8"選択中の教材ソース ファイル(.kxa)を削除します。");
    m_deleteAll = Button(sourceParent, IDC_SETTING_DELETE_ALL, u8"すべて削除(&E)",
                         u8"すべての教材ソース ファイル(.kxa)を削除します。");
    sourceButtons->Add(m_delete, 0, wxLEFT, gap);
    sourceButtons->Add(m_deleteAll, 0, wxLEFT, gap);
    sourceBox->Add(sourceButtons, 0, wxALIGN_RIGHT | wxALL, gap);
    column->Add(sourceBox, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, margin);

    auto* outputBox = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(u8"[出力先] 教材 HTML ファイル(&O)"));
    m_outputList = PathList(outputBox->GetStaticBox(), IDC_SETTING_OUTPUTS, u8"出力する教材 HTML ファイル(.htm)の一覧です。");
    outputBox->Add(m_outputList, 1, wxEXPAND | wxALL, gap);
    auto* outputButtons = new wxBoxSizer(wxHORIZONTAL);
    wxWindow* outputParent = outputBox->GetStaticBox();
    m_change = Button(outputParent, IDC_SETTING_CHANGE, u8"変更(&R)",
                      u8"教材 HTML ファイル(.htm)の出力先のパスを変更するダイアログ ボックスを表示します。");
    m_sameFolder = Button(outputParent, IDC_SETTING_SAME_FOLDER, u8"同じフォルダ(&P)",
                          u8"すべての出力先フォルダを選択中の教材 HTML ファイル(.htm)のフォルダにします。");
    outputButtons->Add(m_change);
    outputButtons->Add(m_sameFolder, 0, wxLEFT, gap);
    outputBox->Add(outputButtons, 0, wxALIGN_RIGHT | wxALL, gap);
    column->Add(outputBox, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, margin);

    m_ok = AddOkCancel(*this, column, margin);
    // This size also becomes the smallest the author can drag the dialog to. Above it, the two
    // list boxes share the added height, as their sizers alone have a proportion of 1.
    SetSizerAndFit(column);

    // Rows are added in pairs and the longer vector's surplus is left out: three sources with two
    // outputs give two rows in each list. Unequal lists would break each handler that uses one row
    // number for both.
    for (std::size_t k = 0; k < sources.size() && k < outputs.size(); ++k) {
        m_sourceList->Append(ToWx(sources[k]));
        m_outputList->Append(ToWx(outputs[k]));
    }
    AcceptDroppedFilesUnlessHeld(*this);
    Bind(wxEVT_LISTBOX, &CBatchSettingDialog::OnSourceSelChange, this, IDC_SETTING_SOURCES);
    Bind(wxEVT_LISTBOX, &CBatchSettingDialog::OnOutputSelChange, this, IDC_SETTING_OUTPUTS);
    // A double click on an output does what the 変更 button does.
    Bind(wxEVT_LISTBOX_DCLICK, &CBatchSettingDialog::OnChangeOutput, this, IDC_SETTING_OUTPUTS);
    // Return opens the folder choice, and OK is not pressed after it.
    KeepReturnFromTheDefaultButton(*m_outputList);
    Bind(wxEVT_BUTTON, &CBatchSettingDialog::OnAdd, this, IDC_SETTING_ADD);
    Bind(wxEVT_BUTTON, &CBatchSettingDialog::OnDelete, this, IDC_SETTING_DELETE);
    Bind(wxEVT_BUTTON, &CBatchSettingDialog::OnDeleteAll, this, IDC_SETTING_DELETE_ALL);
    Bind(wxEVT_BUTTON, &CBatchSettingDialog::OnChangeOutput, this, IDC_SETTING_CHANGE);
    Bind(wxEVT_BUTTON, &CBatchSettingDialog::OnSameFolder, this, IDC_SETTING_SAME_FOLDER);
    Bind(wxEVT_BUTTON, &CBatchSettingDialog::OnOK, this, wxID_OK);
    // Bound after the buttons have been made, since UpdateButtons dereferences them. It keeps OK
    // in step with the name as it is typed.
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateButtons(); }, IDC_SETTING_NAME);
    Bind(wxEVT_DROP_FILES, &CBatchSettingDialog::OnDropFiles, this);
    UpdateButtons();
}

// Derives the state of the buttons from the lists and the name alone, so it can be called at any
// point after construction. Handlers that fill, empty or select rows in code call it themselves,
// because wx sends no selection event for such changes.
void CBatchSettingDialog::UpdateButtons() {
    const bool sourceSelected = m_sourceList->GetSelection() != wxNOT_FOUND;
    const bool outputSelected = m_outputList->GetSelection() != wxNOT_FOUND;
    m_delete->Enable(sourceSelected);
    m_deleteAll->Enable(m_sourceList->GetCount() > 0);
    m_change->Enable(outputSelected);
    // One folder for the outputs means something only from two rows on, and the selected row
    // supplies that folder.
    m_sameFolder->Enable(outputSelected && m_outputList->GetCount() > 1);
    // A name of blanks counts as none, as OnOK stores it trimmed. OnOK relies on this line for the
    // empty cases and does not test for an empty list itself.
    m_ok->Enable(m_sourceList->GetCount() > 0 && !Trimmed(FromWx(m_nameEdit->GetValue())).empty());
}

// Adds one source and proposes its output, named after the source in the default folder of the
// mode. On a refusal it returns before either Append, so the lists stay paired. The proposed
// output is not compared with the others here: a/unit.kxa and b/unit.kxa both get unit.htm in the
// same folder, and OnOK asks for a change before the setting is kept.
void CBatchSettingDialog::AddSourceFile(const std::string& path) {
    DocumentHost& host = m_app.Host();
    if (IsListed(path, *m_sourceList)) {
        host.ShowMessage(FormatReportText(Text(u8"'%s'\n\n既に教材ソース ファイルとして追加されています。"), {path}),
                         MessageIcon::Information);
        return;
    }
    std::string folder;
    switch (m_nMode) {
        case BATCH_MODE_FTP: {
            std::vector<std::string> ftp;
            // Without a first FTP entry there is no folder to build the output path on, so the
            // source is not added either.
            if (!m_app.GetFtpSettings(ftp, false) || ftp.empty() || ftp[0].empty()) {
                host.ShowMessage(MSG_FTP_NOT_SET, MessageIcon::Exclamation);
                return;
            }
            folder = ftp[0];
            // The file name is joined to the folder directly, so the folder must end in a
            // separator. The other two modes get theirs from WithFinalSeparator.
            if (folder.back() != '/') folder += '/';
            break;
        }
        case BATCH_MODE_P2P: folder = WithFinalSeparator(m_app.GetP2PDefaultFolder()); break;
        default: {
            m_app.GetMyDocumentsFolder(folder);
            folder = WithFinalSeparator(folder);
            break;
        }
    }
    m_sourceList->Append(ToWx(path));
    // The source's extension is dropped first: unit1.kxa becomes unit1.htm.
    m_outputList->Append(ToWx(folder + CKXAuthorApp::GetFileName(path, true) + ".htm"));
}

// Selecting a source selects its output, and OnOutputSelChange does the reverse. The two do not
// call each other in a loop, because SetSelection in code sends no wxEVT_LISTBOX.
void CBatchSettingDialog::OnSourceSelChange(wxCommandEvent&) {
    m_outputList->SetSelection(m_sourceList->GetSelection());
    UpdateButtons();
}

void CBatchSettingDialog::OnOutputSelChange(wxCommandEvent&) {
    m_sourceList->SetSelection(m_outputList->GetSelection());
    UpdateButtons();
}

void CBatchSettingDialog::OnAdd(wxCommandEvent&) {
    // The folder of the last add; before the first, beside the open material.
    std::string& folder = AddFolder();
    const std::string opening = folder.empty() ? OpenMaterialFolder(m_app) : folder;
    wxFileDialog dialog(this, WxLiteral(u8"教材ソース ファイルを開く"), FileDialogFolder(ToWx(opening)), wxEmptyString,
                        WxLiteral(u8"Kexomind Author ファイル (*.kxa)|*.kxa|すべてのファイル (*.*)|*"),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    if (dialog.ShowModal() == wxID_OK) {
        wxArrayString paths;
        dialog.GetPaths(paths);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const std::optional<std::string> path = PathTextFromWx(paths[i], this);
            // A path that gives no program text is passed over, and the remaining ones are still
            // added.
            if (!path) continue;
            AddSourceFile(*path);
            // Only the first path sets the folder for the next add. It does so even when
            // AddSourceFile turned the file away as already listed; when the first path was passed
            // over above, the old folder stays.
            if (i == 0) folder = CKXAuthorApp::GetFolderPart(*path);
        }
    }
    UpdateButtons();
}

void CBatchSettingDialog::OnDropFiles(wxDropFilesEvent& event) {
    for (int i = 0; i < event.GetNumberOfFiles(); ++i) {
        const std::optional<std::string> path = PathTextFromWx(event.GetFiles()[i], this);
        // A drop may bring files of any kind, so those without the .kxa extension, in whatever
        // letter case, are left out silently. The file dialog of OnAdd has no such check, as its
        // filter lets the author choose any file.
        if (path && EqualIgnoringCaseCp932(CKXAuthorApp::GetExtension(*path), ".kxa")) AddSourceFile(*path);
    }
    UpdateButtons();
}

// The same row leaves both lists, so the pairs below it move up together.
void CBatchSettingDialog::OnDelete(wxCommandEvent&) {
    const int row = m_sourceList->GetSelection();
    if (row != wxNOT_FOUND) {
        m_sourceList->Delete(static_cast<unsigned>(row));
        m_outputList->Delete(static_cast<unsigned>(row));
    }
    UpdateButtons();
}

void CBatchSettingDialog::OnDeleteAll(wxCommandEvent&) {
    if (m_app.Host().Ask(Text(u8"教材ソース ファイルの一覧からすべてを削除してよろしいですか?"),
                         MessageIcon::Question, AskButtons::YesNo) != AskAnswer::Yes) {
        return;
    }
    m_sourceList->Clear();
    m_outputList->Clear();
    UpdateButtons();
}

// Asks for a new output path and returns true only with chosen filled. FTP outputs are left to the
// m_browseFtp callback, and without one the result is the same as a cancelled choice. The other
// modes use a save dialog that opens on the current file name.
bool CBatchSettingDialog::BrowseOutput(const std::string& current, std::string& chosen) {
    if (m_nMode == BATCH_MODE_FTP) return m_browseFtp && m_browseFtp(current, chosen);
    std::string folder = CKXAuthorApp::GetFolderPart(current);
    if (m_nMode == BATCH_MODE_P2P) {
        const std::string p2p = m_app.GetP2PDefaultFolder();
        // In P2P mode the dialog opens in the P2P folder when that exists, whatever folder the row
        // has now; otherwise it opens in the row's own.
        if (!p2p.empty() && CKXAuthorApp::FileExists(p2p)) folder = p2p;
    }
    wxFileDialog dialog(this, WxLiteral(u8"教材 HTML ファイルを出力する場所/ファイル名"),
                        FileDialogFolder(ToWx(folder)),
                        ToWx(CKXAuthorApp::GetFileName(current, false)),
                        WxLiteral(u8"Web ページ (*.htm,*.html)|*.htm;*.html|すべてのファイル (*.*)|*"),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return false;
    const std::optional<std::string> path = PathTextFromWx(dialog.GetPath(), this);
    if (!path) return false;
    // A link that leads out of its folder, or another account's, is taken only when the author
    // says so: the batch then replaces it, as a single save does.
    if (AskAboutChosenName(m_app.Host(), *path) == ChosenName::Declined) return false;
    chosen = *path;
    return true;
}

void CBatchSettingDialog::SetOutput(int row, const std::string& text) {
    m_outputList->SetString(static_cast<unsigned>(row), ToWx(text));
}

// Serves the 変更 button and a double click on the list. The source list is not touched, since only
// the text of the output row changes and its position stays.
void CBatchSettingDialog::OnChangeOutput(wxCommandEvent&) {
    const int row = m_outputList->GetSelection();
    if (row == wxNOT_FOUND) {
        wxBell();
        return;
    }
    std::string chosen;
    if (!BrowseOutput(FromWx(m_outputList->GetString(static_cast<unsigned>(row))), chosen)) return;
    if (IsListed(chosen, *m_outputList)) {
        m_app.Host().ShowMessage(FormatReportText(Text(u8"'%s'\n\n同じ名前の教材 HTML ファイルが存在します。"), {chosen}),
                                 MessageIcon::Information);
        return;
    }
    SetOutput(row, chosen);
    m_outputList->SetSelection(row);
}

void CBatchSettingDialog::OnSameFolder(wxCommandEvent&) {
    const int row = m_outputList->GetSelection();
    if (row == wxNOT_FOUND) {
        wxBell();
        return;
    }
    DocumentHost& host = m_app.Host();
    // Joined to the file names as it stands in the loop below, so the code counts on GetFolderPart
    // leaving the final separator on.
    const std::string folder = CKXAuthorApp::GetFolderPart(FromWx(m_outputList->GetString(static_cast<unsigned>(row))));
    if (folder.empty()) {
        host.ShowMessage(Text(u8"選択中の教材 HTML ファイルにはフォルダの記述がありません。"), MessageIcon::Information);
        return;
    }
    // Two rows with one file name are distinct only by folder. Moving a/x.htm and b/x.htm together
    // would make them the same page, so this must be checked before the loop.
    if (const auto same = FirstSameFileNames(*m_outputList)) {
        // The shared name above the refusal, the two rows that hold it beneath.
        host.ShowMessage("'" + CKXAuthorApp::GetFileName(same->second, false) + "'\n\n" +
                             Text(u8"同じ名前の教材 HTML ファイルが存在します。\n出力先のフォルダを同じにできません。\n"
                                  u8"重複しないファイル名に変更してください。") +
                             "\n\n" + same->first + "\n" + same->second,
                         MessageIcon::Information);
        return;
    }
    if (host.Ask(FormatReportText(Text(u8"%s\n\nすべての出力先フォルダを同じにしてよろしいですか?"), {folder}),
                 MessageIcon::Question, AskButtons::YesNo) != AskAnswer::Yes) {
        return;
    }
    for (unsigned j = 0; j < m_outputList->GetCount(); ++j) {
        SetOutput(static_cast<int>(j), folder + CKXAuthorApp::GetFileName(FromWx(m_outputList->GetString(j)), false));
    }
    m_outputList->SetSelection(row);
}

// Checks the typed name and tells the author the first reason to refuse it: length, then
// characters, then a clash with another setting. It changes nothing itself; OnOK restores the old
// name.
bool CBatchSettingDialog::ValidateName() {
    const std::string name = FromWx(m_nameEdit->GetValue());
    DocumentHost& host = m_app.Host();
    // The edit counts characters, the stored name bytes: a long name of double-byte
    // characters fits the one and not the other, and is told so rather than blamed on a character.
    // Looked for character by character: the second byte of a double-byte character may be a
    // backslash or a bar.
    const bool forbidden = CKXAuthorApp::HasInvalidFileNameChars(name);
    if (!forbidden && Trimmed(name).size() > BATCH_SETTING_NAME_MAX) {
        host.ShowMessage(MSG_BATCH_SETTING_NAME_TOO_LONG, MessageIcon::Information);
        return false;
    }
    if (forbidden || !IsStorableBatchSettingName(Trimmed(name))) {
        // The characters named here are message text only. The decision comes from
        // HasInvalidFileNameChars and IsStorableBatchSettingName, so a change to the rule has to
        // be made there and in this list.
        host.ShowMessage(FormatReportText(Text(u8"設定名に %s は使用できません。"), {SETTING_NAME_FORBIDDEN_CHARS}),
                         MessageIcon::Information);
        return false;
    }
    for (const std::string& existing : m_existingNames) {
        if (!EqualIgnoringCaseCp932(existing, Trimmed(name))) continue;
        // Because case is ignored, an existing setting may be saved again as it is or with other
        // capitals, "Unit" as "unit". A new setting gets no such exception, even for the name
        // proposed to it.
        if (m_bExisting && EqualIgnoringCaseCp932(m_strOldName, existing)) continue;  // its own name
        host.ShowMessage(FormatReportText(Text(u8"'%s'\n\n既に登録されている設定名です。\n別の設定名に変更してください。"), {name}),
                         MessageIcon::Information);
        return false;
    }
    return true;
}

void CBatchSettingDialog::OnOK(wxCommandEvent&) {
    if (!ValidateName()) {
        // ChangeValue, unlike SetValue, sends no wxEVT_TEXT, hence the UpdateButtons call two
        // lines down.
        m_nameEdit->ChangeValue(ToWx(m_strOldName));
        m_nameEdit->SetFocus();
        UpdateButtons();
        return;
    }
    // Taken once, so that the rows checked for a shared output are the very ones handed over
    // below.
    const std::vector<std::string> sources = Rows(*m_sourceList), outputs = Rows(*m_outputList);
    if (const std::optional<SharedBatchOutput> shared = FindSharedBatchOutput(outputs)) {
        // The later row is shown selected, ready for 変更.
        TellSharedOutput(m_app.Host(), sources, outputs, *shared);
        m_sourceList->SetSelection(static_cast<int>(shared->second));
        m_outputList->SetSelection(static_cast<int>(shared->second));
        UpdateButtons();
        return;
    }
    // Stored without the blanks at its ends, as the list shows it and finds its file.
    m_strName = Trimmed(FromWx(m_nameEdit->GetValue()));
    // The results are filled only after every check has passed. EditSetting reads them, with
    // m_strName, once ShowModal has returned wxID_OK.
    m_sources = sources;
    m_outputs = outputs;
    EndModal(wxID_OK);
}

// ---- The batch-save dialog ----------------------------------------------------------------------

CBatchSaveDialog::CBatchSaveDialog(CKXAuthorApp& app, int mode, const std::string& caption,
                                   BrowseFtpOutputFn browseFtp)
    : wxDialog(nullptr, wxID_ANY, ToWx(caption)),
      m_app(app),
      m_nMode(mode),
      m_store(CBatchSettingsStore::ForMode(app, mode)),
      m_browseFtp(std::move(browseFtp)) {
    const int gap = ConvertDialogToPixels(wxSize(DIALOG_GAP, 0)).x;
    const int margin = ConvertDialogToPixels(wxSize(DIALOG_MARGIN, 0)).x;
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* radios = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
    // wxRB_GROUP starts the group and the next radio button joins it, so choosing one clears the
    // other.
    m_new = new wxRadioButton(radios->GetStaticBox(), IDC_BATCH_NEW, WxLiteral(u8"新しい設定で保存(&N)"),
                              wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_new->SetToolTip(WxLiteral(u8"新しい設定で一括保存します。"));
    m_existing = new wxRadioButton(radios->GetStaticBox(), IDC_BATCH_EXISTING, WxLiteral(u8"既存の設定で保存(&O)"));
    m_existing->SetToolTip(WxLiteral(u8"既存の設定で一括保存します。"));
    radios->Add(m_new, 0, wxALL, gap);
    radios->Add(m_existing, 0, wxALL, gap);
    column->Add(radios, 0, wxEXPAND | wxALL, margin);

    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(u8"既存の設定(&A)"));
    m_group = group->GetStaticBox();
    m_group->SetId(IDC_BATCH_GROUP);
    m_settings = new wxChoice(m_group, IDC_BATCH_SETTINGS, wxDefaultPosition, ConvertDialogToPixels(wxSize(180, -1)));
    m_settings->SetToolTip(WxLiteral(u8"既存の設定を選択してください。"));
    group->Add(m_settings, 0, wxEXPAND | wxALL, gap);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_edit = Button(m_group, IDC_BATCH_EDIT, u8"編集(&E)...", u8"既存の設定を編集するダイアログ ボックスを表示します。");
    m_delete = Button(m_group, IDC_BATCH_DELETE, u8"削除(&D)", u8"既存の設定を削除します。");
    row->Add(m_edit);
    row->Add(m_delete, 0, wxLEFT, gap);
    group->Add(row, 0, wxALIGN_RIGHT | wxALL, gap);
    column->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, margin);

    AddOkCancel(*this, column, margin);
    SetSizerAndFit(column);

    Bind(wxEVT_RADIOBUTTON, &CBatchSaveDialog::OnRadio, this, IDC_BATCH_NEW);
    Bind(wxEVT_RADIOBUTTON, &CBatchSaveDialog::OnRadio, this, IDC_BATCH_EXISTING);
    Bind(wxEVT_BUTTON, &CBatchSaveDialog::OnEditSetting, this, IDC_BATCH_EDIT);
    Bind(wxEVT_BUTTON, &CBatchSaveDialog::OnDeleteSetting, this, IDC_BATCH_DELETE);
    Bind(wxEVT_BUTTON, &CBatchSaveDialog::OnOK, this, wxID_OK);
    // Read before a radio button is chosen, because that choice depends on m_rows. An index that
    // cannot be read leaves m_rows empty, and the dialog then starts on a new setting.
    FillSettingList(0);
    // The choice made last in the run comes back, but an existing setting only where this kind
    // of batch has one (the choice stays for the next dialog).
    (LastRadio() == IDC_BATCH_EXISTING && !m_rows.empty() ? m_existing : m_new)->SetValue(true);
    UpdateControls();
}

// Reads the index again and rebuilds m_rows and the drop-down list together, so that a selection
// can be used directly as an index into m_rows. A row outside the new list selects nothing, as row
// 0 does when there are no settings.
void CBatchSaveDialog::FillSettingList(int row) {
    m_settings->Clear();
    // Cleared before the read, so that a failed one leaves both empty rather than rows the list no
    // longer shows.
    m_rows.clear();
    std::vector<std::string> lines;
    if (!m_store.ReadIndex(lines)) {
        m_app.Host().ShowMessage(Text(u8"一括保存インデックス ファイルの読み込みに失敗しました。"), MessageIcon::None);
        return;
    }
    m_rows = ListBatchSettings(lines);
    for (const BatchSettingRow& setting : m_rows) m_settings->Append(ToWx(setting.name));
    if (row >= 0 && row < static_cast<int>(m_rows.size())) m_settings->SetSelection(row);
}

// The group of existing settings is usable only while its radio button is chosen and there is a
// setting in it. Called after each change of either condition.
void CBatchSaveDialog::UpdateControls() {
    const bool enable = m_existing->GetValue() && !m_rows.empty();
    for (wxWindow* window : {static_cast<wxWindow*>(m_group), static_cast<wxWindow*>(m_settings),
                             static_cast<wxWindow*>(m_edit), static_cast<wxWindow*>(m_delete)}) {
        window->Enable(enable);
    }
}

// Gives the setting dialog the names that a new or changed one may not repeat.
std::vector<std::string> CBatchSaveDialog::RowNames() const {
    std::vector<std::string> names;
    for (const BatchSettingRow& row : m_rows) names.push_back(row.name);
    return names;
}

void CBatchSaveDialog::OnRadio(wxCommandEvent& event) {
    // Written only on the author's click. The constructor's SetValue sends no event, so falling
    // back to a new setting there does not overwrite the remembered choice.
    LastRadio() = event.GetId();
    UpdateControls();
}

// Runs the setting dialog and stores what it returns; true only when the setting was stored and
// the list filled again. On success the setting is left selected, which OnOK relies on to find the
// one just made. After a cancel or a failed store the list and its selection stay as they were.
bool CBatchSaveDialog::EditSetting(bool bExisting, const std::string& name, const std::vector<std::string>& sources,
                                   const std::vector<std::string>& outputs) {
    // The setting belongs to this dialog, which stays under it.
    CBatchSettingDialog dialog(m_app, m_nMode, bExisting, RowNames(), name, sources, outputs, m_browseFtp, this);
    if (dialog.ShowModal() != wxID_OK) return false;
    DocumentHost& host = m_app.Host();
    if (bExisting) {
        const int row = m_settings->GetSelection();
        if (row == wxNOT_FOUND) return false;
        const BatchSettingRow old = m_rows[static_cast<std::size_t>(row)];
        // The old line and name tell the store which entry is meant, since the dialog may have
        // given the setting another name.
        if (!Stored(host, m_store.ChangeSetting(old.line, old.name, dialog.m_strName, dialog.m_sources, dialog.m_outputs),
                    dialog.m_strName,
                    u8"インデックス ファイルの更新に失敗しました。", u8"設定ファイルの更新に失敗しました。")) {
            return false;
        }
        FillSettingList(row);
    } else {
        if (!Stored(host, m_store.AddSetting(dialog.m_strName, dialog.m_sources, dialog.m_outputs), dialog.m_strName,
                    u8"インデックス ファイルの保存に失敗しました。", u8"設定ファイルの保存に失敗しました。")) {
            return false;
        }
        // The count before the refill is the row after the last one: with three settings (rows 0
        // to 2) the new one is expected in row 3. The argument is passed by value, so clearing
        // m_rows inside does not disturb it.
        FillSettingList(static_cast<int>(m_rows.size()));
    }
    UpdateControls();
    return true;
}

void CBatchSaveDialog::OnEditSetting(wxCommandEvent&) {
    const int row = m_settings->GetSelection();
    if (row == wxNOT_FOUND) return;
    const std::string name = m_rows[static_cast<std::size_t>(row)].name;
    std::vector<std::string> sources, outputs;
    if (!m_store.ReadSetting(name, sources, outputs)) {
        m_app.Host().ShowMessage(Text(u8"一括保存ファイルの読み込みに失敗しました。"), MessageIcon::None);
        return;
    }
    // The result is not needed here, as EditSetting has already refreshed the list and the
    // controls.
    EditSetting(true, name, sources, outputs);
}

void CBatchSaveDialog::OnDeleteSetting(wxCommandEvent&) {
    const int row = m_settings->GetSelection();
    if (row == wxNOT_FOUND) return;
    const BatchSettingRow setting = m_rows[static_cast<std::size_t>(row)];
    DocumentHost& host = m_app.Host();
    if (host.AskDefaultNo(FormatReportText(Text(u8"'%s'\n\n設定を削除してよろしいですか?"), {setting.name}),
                          MessageIcon::Question) != AskAnswer::Yes) {
        return;
    }
    // The index goes first. If it cannot be changed, the file is still there and the setting stays
    // usable; in the other order a failure here would leave a listed name without its file.
    if (!m_store.RemoveFromIndex(setting.line, setting.name)) {
        host.ShowMessage(Text(u8"インデックス ファイルの削除に失敗しました。"), MessageIcon::None);
        return;
    }
    // The name has left the index: the list follows it even when its file stays behind.
    if (!m_store.DeleteSettingFile(setting.name)) {
        host.ShowMessage(Text(u8"設定ファイルの削除に失敗しました。"), MessageIcon::None);
    }
    // Selects the row above the deleted one: after row 3 comes row 2, and after row 0 the new row
    // 0. When the last setting has gone nothing is selected, and UpdateControls disables the
    // group.
    FillSettingList(std::max(row - 1, 0));
    UpdateControls();
}

// Both choices end in the same steps. An existing setting must be selected; a new one is first
// made and stored by EditSetting, which leaves it selected. From there the paths are read from the
// store, so a new setting runs from its stored form too. Each early return keeps the dialog open.
void CBatchSaveDialog::OnOK(wxCommandEvent&) {
    DocumentHost& host = m_app.Host();
    if (m_existing->GetValue()) {
        if (m_rows.empty()) {
            host.ShowMessage(Text(u8"既存の設定がありません。"), MessageIcon::Information);
            return;
        }
        if (m_settings->GetSelection() == wxNOT_FOUND) {
            host.ShowMessage(Text(u8"既存の設定を一つ選択してください。"), MessageIcon::Information);
            m_settings->SetFocus();
            return;
        }
    } else if (!EditSetting(false, ProposeBatchSettingName(m_rows), {}, {})) {
        // The author cancelled the setting dialog, or the setting was not stored and the message
        // has been shown.
        return;
    }
    const int row = m_settings->GetSelection();
    if (row == wxNOT_FOUND) return;
    const BatchSettingRow setting = m_rows[static_cast<std::size_t>(row)];
    std::vector<std::string> sources, outputs;
    if (!m_store.ReadSetting(setting.name, sources, outputs)) {
        host.ShowMessage(Text(u8"一括保存ファイルの読み込みに失敗しました。"), MessageIcon::None);
        return;
    }
    // A setting stored with two rows on one page is not run: 編集 shows and mends it.
    if (const std::optional<SharedBatchOutput> shared = FindSharedBatchOutput(outputs)) {
        TellSharedOutput(host, sources, outputs, *shared);
        return;
    }
    m_sources = std::move(sources);
    m_outputs = std::move(outputs);
    // This affects only the order of the list: FillSettingList(0) in the next dialog then offers
    // the setting run last. The paths are already in hand, so a failure does not stop the batch
    // and its result is dropped on purpose.
    static_cast<void>(m_store.MoveToTopOfIndex(setting.line, setting.name));
    EndModal(wxID_OK);
}

}  // namespace kx
