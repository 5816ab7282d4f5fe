/*
 * Builds the two SCORM tool dialogs and runs the menu commands behind them. Each command shows its
 * dialog modally, copies the answers into a request while the dialog still exists, and passes that
 * request to the publishing code once the dialog is gone. Inside a dialog, typing, browsing and
 * dropping a file all end in text boxes, whose change events decide whether OK is enabled. The
 * interface dialog just collects values, while the frame dialog writes its file at OK and stays
 * open if that fails. Choices that last for the program run sit in function-local statics, which
 * the constructors read and the OK handlers write.
 */
#include "shell/scorm_dialogs_wx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "gui/command_wait.h"
#include "gui/file_dialog_folder.h"
#include "constants/kx_constants.h"
#include "document/kx_author_app.h"
#include "publish/publish_texts.h"
#include "publish/scorm_frame_file.h"
#include "publish/scorm_texts.h"
#include "shell/cp932_checks_wx.h"
#include "shell/open_material_folder.h"
#include "shell/output_dialogs_wx.h"
#include "shell/wx_text.h"
#include "shell/held_text_filter.h"

namespace kx {
namespace {

// Control numbers are part of the contract with the GUI test, which finds the caption, folder,
// frame name, browse button and standard type button by number.
constexpr int IDC_BUTTON_CAPTION = 1003;
constexpr int IDC_BROWSER = 1046;
constexpr int IDC_HTML_PATH = 1056;
constexpr int IDC_FRAME_FOLDER = 1057;
constexpr int IDC_BROWSE = 1122;
constexpr int IDC_BACKUP = 1123;
constexpr int IDC_FRAME_TITLE = 1336;
constexpr int IDC_FRAME_PAGE = 1337;
constexpr int IDC_FRAME_NAME = 1338;
constexpr int IDC_FRAME_CAPTION = 1339;
constexpr int IDC_FRAME_ALIAS = 1340;
constexpr int IDC_TYPE_STANDARD = 1374;
constexpr int IDC_TYPE_1 = 1375;
constexpr int IDC_TYPE_2_ADD = 1376;
constexpr int IDC_TYPE_2_FRAME = 1378;
/// The longest dropped path taken, in bytes.
constexpr std::size_t MAX_DROPPED_PATH = 260;

// Both are horizontal dialog units. The layout code converts them with the x factor even for
// vertical spacing, so gaps come out equal in both directions.
constexpr int GAP = 4;
constexpr int MARGIN = 7;

/// What the interface dialog remembers for the rest of the program run (its browse folder is
/// kept in the settings).
struct ScormAddMemory {
    // Used as a switch: OnOK stores 1 or 0, and the constructor ticks the box for a value other
    // than 0.
    int backup = 1;
    std::string caption = SCORM_DEFAULT_CAPTION;
    int projectType = 0;
};
// Returns a reference to one object built on first use, so what OnOK stores is what the next
// dialog's constructor reads. Cancelling leaves it as it was.
ScormAddMemory& AddMemory() {
    static ScormAddMemory memory;
    return memory;
}

/// What the frame dialog remembers for the rest of the program run (its browse folder is kept
/// in the settings).
struct ScormFrameMemory {
    // An index into the three type buttons, as in ScormAddMemory, but kept apart so that neither
    // dialog changes the other's choice.
    int projectType = 0;
};
ScormFrameMemory& FrameMemory() {
    static ScormFrameMemory memory;
    return memory;
}

wxString Tip(const char8_t* text) { return WxLiteral(text); }

/// A group box holding control (and extra, when given, beside it).
wxSizer* Group(wxWindow* parent, const char8_t* label, wxWindow* control, wxWindow* extra = nullptr) {
    // The returned sizer has no owner until the caller adds it to the dialog's content. The
    // control takes the spare width (proportion 1); the extra one keeps its own.
    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, parent, WxLiteral(label));
    box->Add(control, 1, wxALIGN_CENTER_VERTICAL | wxALL, parent->ConvertDialogToPixels(wxSize(2, 0)).x);
    if (extra != nullptr) box->Add(extra, 0, wxALIGN_CENTER_VERTICAL | wxALL, parent->ConvertDialogToPixels(wxSize(2, 0)).x);
    return box;
}

wxChoice* BrowserChoice(wxWindow* parent, int browser) {
    auto* choice = new wxChoice(parent, IDC_BROWSER);
    for (const std::string& name : BROWSER_NAMES) choice->Append(ToWx(name));
    // An index outside the list falls back to the first entry: -1 or BROWSER_COUNT both select
    // entry 0.
    choice->SetSelection(browser >= 0 && browser < BROWSER_COUNT ? browser : 0);
    choice->SetToolTip(Tip(u8"ターゲットにするブラウザを選択してください。"));
    return choice;
}

/// The three push-like project-type buttons in a group, the remembered one pressed.
wxSizer* ProjectTypes(wxWindow* parent, const int (&ids)[3], wxRadioButton* (&buttons)[3], int selected) {
    // The tips, the names and the ids share one index, and that index is the project type, so the
    // three must be kept in the same order.
    static const char8_t* const kTips[3] = {u8"Kexomind WBT 用 （自動モード）", u8"Kexomind WBT 用 （手動モード）",
                                            u8"他社の LMS 用"};
    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, parent, WxLiteral(u8"SCORM 機能(&S)"));
    for (int i = 0; i < 3; ++i) {
        // Only the first button starts a radio group; the other two join it, which makes the three
        // exclude one another.
        buttons[i] = new wxRadioButton(parent, ids[i], ToWx(PROJECT_TYPE_NAMES[i]), wxDefaultPosition,
                                       wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        buttons[i]->SetToolTip(Tip(kTips[i]));
        box->Add(buttons[i], 1, wxALL, parent->ConvertDialogToPixels(wxSize(2, 0)).x);
    }
    // A value such as 3 or -1 presses the first button. SetValue sends no radio event, so a dialog
    // that depends on the type must apply it itself after this call.
    buttons[selected >= 0 && selected < 3 ? selected : 0]->SetValue(true);
    return box;
}

/// The first pressed of the three buttons; 0 when none is.
int PressedType(wxRadioButton* const (&buttons)[3]) {
    // The result is the position in the array, not the control number: both dialogs pass
    // IDC_TYPE_STANDARD third, so pressing it gives 2.
    for (int i = 0; i < 3; ++i) {
        if (buttons[i]->GetValue()) return i;
    }
    return 0;
}

// Call this after the content is filled, since the dialog is sized to fit what the sizers hold by
// then. The new OK button is handed back through the reference, and must be there before any
// handler that enables it can run.
void FinishLayout(wxDialog& dialog, wxSizer* content, wxButton*& ok) {
    const int gap = dialog.ConvertDialogToPixels(wxSize(GAP, 0)).x;
    ok = new wxButton(&dialog, wxID_OK, "OK");
    ok->SetDefault();
    // OK starts disabled because the page is still empty; the text handlers enable it once the
    // input is acceptable.
    ok->Disable();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(&dialog, wxID_CANCEL, WxLiteral(u8"キャンセル")), 0, wxRIGHT, gap);
    buttons->Add(ok, 0);  // the desktop's order: Cancel, then OK
    content->Add(buttons, 0, wxEXPAND | wxTOP, gap);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(content, 1, wxEXPAND | wxALL, dialog.ConvertDialogToPixels(wxSize(MARGIN, 0)).x);
    dialog.SetSizerAndFit(outer);
    dialog.CentreOnParent();
}

/// The last dropped file, when its path is not longer than the dialog takes and code page 932
/// holds it (otherwise the author is told).
std::optional<std::string> LastDropped(wxWindow* parent, const wxDropFilesEvent& event) {
    // When several files are dropped, the last one counts: for three files, index 2 is read.
    if (event.GetNumberOfFiles() <= 0) return std::nullopt;
    std::optional<std::string> path = PathTextFromWx(event.GetFiles()[event.GetNumberOfFiles() - 1], parent);
    // The length is that of the converted text in bytes, so a double-byte character counts twice.
    // A path of 260 bytes is taken; one of 261 is ignored without a message.
    if (path && path->size() > MAX_DROPPED_PATH) return std::nullopt;
    return path;
}

/// The settings entries of the folders the two dialogs' browse buttons chose from last.
constexpr const char* ADD_FOLDER = "SCORM Interface";
// Separate entries keep the two dialogs' folders apart: a choice in one does not move where the
// other opens.
constexpr const char* FRAME_FOLDER = "SCORM Frame";

/// The open dialog of a page: it opens in the folder this kind of choice chose from last (before
/// the first, beside the open material, else in the documents folder), which is kept after a
/// choice.
std::optional<std::string> ChoosePage(wxWindow* parent, CKXAuthorApp& app, const char* kind, const char8_t* title,
                                      const wxString& name) {
    LastFileFolder folder(&app.GetProfile(), kind);
    wxFileDialog dialog(parent, WxLiteral(title), folder.Folder(ToWx(OpenMaterialFolder(app))), name,
                        FileDialogWildcard(WEB_PAGE_FILTER), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // Leaving here on cancel keeps the remembered folder unchanged.
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    std::optional<std::string> path = PathTextFromWx(dialog.GetPath(), parent);
    // The folder is kept only after the path has converted, so a refused file does not change
    // where the next choice opens.
    if (path) folder.Keep(dialog.GetPath());
    return path;
}

}  // namespace

// ---- The interface dialog ------------------------------------------------------------------

CScormAddDialog::CScormAddDialog(wxWindow* parent, CKXAuthorApp& app, int browser)
    : wxDialog(parent, wxID_ANY, ToWx(SCORM_ADD_TITLE)), m_nBrowser(browser), m_app(app) {
    const ScormAddMemory& memory = AddMemory();
    auto* content = new wxBoxSizer(wxVERTICAL);
    const int gap = ConvertDialogToPixels(wxSize(GAP, 0)).x;

    m_path = new wxTextCtrl(this, IDC_HTML_PATH, wxEmptyString, wxDefaultPosition, ConvertDialogToPixels(wxSize(200, -1)));
    m_path->SetToolTip(Tip(u8"SCORM 機能を追加する HTML のファイル名を入力してください。"));
    auto* browse = new wxButton(this, IDC_BROWSE, WxLiteral(u8"参照(&R)..."));
    browse->SetToolTip(Tip(u8"ファイルを参照するダイアログ ボックスを表示します。"));
    content->Add(Group(this, u8"対象 HTML ファイル(&F)", m_path, browse), 0, wxEXPAND);

    m_caption = new wxTextCtrl(this, IDC_BUTTON_CAPTION, ToWx(memory.caption));
    m_caption->SetToolTip(Tip(u8"終了ボタンの表記文字列を入力してください。"));
    // The path box gets no such treatment; its text is checked in OnOK instead.
    KeepHeldText(*m_caption);
    content->Add(Group(this, u8"終了ボタンの表記文字列(&T)", m_caption), 0, wxEXPAND | wxTOP, gap);

    m_browsers = BrowserChoice(this, m_nBrowser);
    content->Add(Group(this, u8"ターゲット ブラウザ(&A)", m_browsers), 0, wxEXPAND | wxTOP, gap);
    // The order of the ids sets the type numbers: 0, 1, and 2 for the standard type. It must match
    // PROJECT_TYPE_NAMES.
    content->Add(ProjectTypes(this, {IDC_TYPE_1, IDC_TYPE_2_ADD, IDC_TYPE_STANDARD}, m_types, memory.projectType), 0,
                 wxEXPAND | wxTOP, gap);

    m_backup = new wxCheckBox(this, IDC_BACKUP, WxLiteral(u8"バックアップを作成する(&B)"));
    m_backup->SetValue(memory.backup != 0);
    m_backup->SetToolTip(Tip(u8"チェックするとバックアップ ファイルを作成します。"));
    content->Add(m_backup, 0, wxTOP, gap);
    FinishLayout(*this, content, m_ok);

    AcceptDroppedFilesUnlessHeld(*this);
    // Bound after FinishLayout has created m_ok, which the handler uses. No first call is needed,
    // as the path is empty and OK is already disabled.
    m_path->Bind(wxEVT_TEXT, &CScormAddDialog::OnPathChanged, this);
    browse->Bind(wxEVT_BUTTON, &CScormAddDialog::OnBrowse, this);
    m_browsers->Bind(wxEVT_CHOICE, &CScormAddDialog::OnBrowserChanged, this);
    Bind(wxEVT_DROP_FILES, &CScormAddDialog::OnDropFiles, this);
    // This handler does not skip the event, so the default closing does not happen and the dialog
    // stays open whenever OnOK returns early.
    Bind(wxEVT_BUTTON, &CScormAddDialog::OnOK, this, wxID_OK);
}

// Copies the members, not the controls. Path, caption, type and backup are filled by OnOK, so
// before that the path is empty; the browser follows its list at once. The stripComments field is
// set later by the command.
ScormAddRequest CScormAddDialog::Request() const {
    return ScormAddRequest{.htmlPath = m_strHtmlPath, .caption = m_strButtonCaption, .backup = m_bBackup != 0,
                           .projectType = m_nProjectType, .browser = m_nBrowser};
}

// Runs for typed, browsed and dropped paths alike, since SetValue also raises the text event. The
// tip shows the file name for any existing file, even one that IsScormTargetFile rejects and that
// leaves OK disabled.
void CScormAddDialog::OnPathChanged(wxCommandEvent&) {
    const std::string path = FromWx(m_path->GetValue());
    m_ok->Enable(IsScormTargetFile(path));
    m_path->SetToolTip(CKXAuthorApp::FileExists(path)
                           ? ToWx(CKXAuthorApp::GetFileName(path, false))
                           : Tip(u8"この位置に SCORM 機能を追加する HTML のファイル名を入力してください。"));
}

void CScormAddDialog::OnBrowse(wxCommandEvent&) {
    const std::optional<std::string> path =
        ChoosePage(this, m_app, ADD_FOLDER, u8"SCORM 機能を追加する HTML ファイルの選択", m_path->GetValue());
    if (!path) return;
    // Setting the text triggers OnPathChanged, which is what enables OK for the chosen file.
    m_path->SetValue(ToWx(*path));
    m_path->SetFocus();
}

void CScormAddDialog::OnDropFiles(wxDropFilesEvent& event) {
    if (const std::optional<std::string> path = LastDropped(this, event)) {
        m_path->SetValue(ToWx(*path));
        m_path->SetFocus();
    }
}

void CScormAddDialog::OnBrowserChanged(wxCommandEvent&) { m_nBrowser = m_browsers->GetSelection(); }

void CScormAddDialog::OnOK(wxCommandEvent&) {
    // A typed path code page 932 cannot hold is refused; the dialog stays.
    if (!PathTextFromWx(m_path->GetValue(), this)) return;
    // The remembered values are written here, after the path check, so neither a cancelled dialog
    // nor a refused path alters them. The path itself is not remembered.
    ScormAddMemory& memory = AddMemory();
    memory.backup = m_backup->GetValue() ? 1 : 0;
    memory.caption = FromWx(m_caption->GetValue());
    memory.projectType = PressedType(m_types);
    m_nProjectType = memory.projectType;
    m_bBackup = memory.backup;
    m_strButtonCaption = memory.caption;
    m_strHtmlPath = FromWx(m_path->GetValue());
    // Comes last because the caller reads Request() as soon as ShowModal returns.
    EndModal(wxID_OK);
}

// ---- The frame dialog ----------------------------------------------------------------------

CScormFrameDialog::CScormFrameDialog(wxWindow* parent, CKXAuthorApp& app, int browser)
    : wxDialog(parent, wxID_ANY, ToWx(SCORM_FRAME_TITLE)), m_nBrowser(browser), m_app(app) {
    auto* content = new wxBoxSizer(wxVERTICAL);
    const int gap = ConvertDialogToPixels(wxSize(GAP, 0)).x;
    const wxSize wide = ConvertDialogToPixels(wxSize(200, -1));

    // Folder and page name are read-only and are filled together by TakePage, so they describe the
    // same file.
    m_folder = new wxTextCtrl(this, IDC_FRAME_FOLDER, wxEmptyString, wxDefaultPosition, wide, wxTE_READONLY);
    m_folder->SetToolTip(Tip(u8"フレーム HTML 格納先フォルダです。"));
    content->Add(Group(this, u8"フレーム HTML 格納先フォルダ(&D)", m_folder), 0, wxEXPAND);
    m_page = new wxTextCtrl(this, IDC_FRAME_PAGE, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_page->SetToolTip(Tip(u8"フレーム内の HTML ファイル名です。"));
    auto* browse = new wxButton(this, IDC_BROWSE, WxLiteral(u8"参照(&R)..."));
    browse->SetToolTip(Tip(u8"フレームに格納する HTML ファイルを選択するダイアログ ボックスを表示します。"));
    content->Add(Group(this, u8"フレーム内の HTML ファイル名(&F)", m_page, browse), 0, wxEXPAND | wxTOP, gap);

    m_title = new wxTextCtrl(this, IDC_FRAME_TITLE, ToWx(SCORM_FRAME_DEFAULT_TITLE));
    m_title->SetToolTip(Tip(u8"出力するフレーム HTML のタイトルを入力してください。"));
    content->Add(Group(this, u8"出力するフレーム HTML のタイトル(&T)", m_title), 0, wxEXPAND | wxTOP, gap);
    m_frameName = new wxTextCtrl(this, IDC_FRAME_NAME);
    m_frameName->SetToolTip(Tip(u8"出力するフレーム HTML のファイル名を入力してください。"));
    content->Add(Group(this, u8"出力するフレーム HTML のファイル名(&T)", m_frameName), 0, wxEXPAND | wxTOP, gap);
    m_caption = new wxTextCtrl(this, IDC_FRAME_CAPTION, ToWx(SCORM_DEFAULT_CAPTION));
    m_caption->SetToolTip(Tip(u8"終了ボタンの表記文字列を入力してください。"));
    content->Add(Group(this, u8"終了ボタンの表記文字列(&B)", m_caption), 0, wxEXPAND | wxTOP, gap);
    m_alias = new wxTextCtrl(this, IDC_FRAME_ALIAS, ToWx(app.GetScormFrameAlias()));
    m_alias->SetToolTip(Tip(u8"Kexomind WBT のエイリアスを入力してください。"));
    // The frame file name is left out; OnOK checks it before anything is written.
    for (wxTextCtrl* box : {m_title, m_caption, m_alias}) KeepHeldText(*box);
    content->Add(Group(this, u8"Kexomind WBT のエイリアス(&A)", m_alias), 0, wxEXPAND | wxTOP, gap);

    m_browsers = BrowserChoice(this, m_nBrowser);
    content->Add(Group(this, u8"ターゲット ブラウザ(&A)", m_browsers), 0, wxEXPAND | wxTOP, gap);
    content->Add(ProjectTypes(this, {IDC_TYPE_1, IDC_TYPE_2_FRAME, IDC_TYPE_STANDARD}, m_types,
                              FrameMemory().projectType), 0, wxEXPAND | wxTOP, gap);
    FinishLayout(*this, content, m_ok);
    // Sets the enabled boxes and the first frame name for the remembered type, as pressing a
    // button from code raised no event. The page is still empty here: with type 0 the name becomes
    // SCORM_FRAME_ASP.
    ApplyProjectType(SelectedType());

    AcceptDroppedFilesUnlessHeld(*this);
    // Every box can complete or break the input, so each change has the whole request checked
    // again.
    for (wxTextCtrl* edit : {m_folder, m_page, m_title, m_frameName, m_caption, m_alias}) {
        edit->Bind(wxEVT_TEXT, &CScormFrameDialog::OnFieldChanged, this);
    }
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value, so each button keeps its own type number after the loop
        // ends.
        m_types[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { ApplyProjectType(i); });
    }
    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(); });
    m_browsers->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_nBrowser = m_browsers->GetSelection(); });
    Bind(wxEVT_DROP_FILES, &CScormFrameDialog::OnDropFiles, this);
    Bind(wxEVT_BUTTON, &CScormFrameDialog::OnOK, this, wxID_OK);
    // The file choice opens as soon as the dialog is shown.
    CallAfter([this] { Browse(); });
}

int CScormFrameDialog::SelectedType() const { return PressedType(m_types); }

// The standard type lets the author edit the frame file name; the others let the title and alias
// be edited instead. The name is worked out anew from the page on each call, replacing a typed
// one: content.htm with the standard type gives content_Frame.htm.
void CScormFrameDialog::ApplyProjectType(int type) {
    const bool standard = type == SCORM_PROJECT_TYPE_STANDARD;
    m_title->Enable(!standard);
    m_frameName->Enable(standard);
    m_alias->Enable(!standard);
    m_frameName->SetValue(ToWx(ScormFrameFileName(FromWx(m_page->GetValue()), type)));
}

// The page box must be filled before ApplyProjectType, which reads the page name back from it to
// derive the frame name. The folder text keeps its final slash.
void CScormFrameDialog::TakePage(const std::string& path) {
    m_folder->SetValue(ToWx(CKXAuthorApp::GetFolderPart(path)));
    m_page->SetValue(ToWx(CKXAuthorApp::GetFileName(path, false)));
    ApplyProjectType(SelectedType());
}

// Cancelling the choice leaves the boxes as they are, so a page can still be dropped or browsed
// for later.
void CScormFrameDialog::Browse() {
    if (const std::optional<std::string> path =
            ChoosePage(this, m_app, FRAME_FOLDER, u8"フレームに格納する HTML ファイルの選択", wxString())) {
        TakePage(*path);
    }
}

// Checks the same live request that OnOK later hands to the writer.
void CScormFrameDialog::OnFieldChanged(wxCommandEvent&) { m_ok->Enable(ScormFrameFieldsComplete(Request())); }

void CScormFrameDialog::OnDropFiles(wxDropFilesEvent& event) {
    if (const std::optional<std::string> path = LastDropped(this, event)) TakePage(*path);
}

// Reads the controls each time, so it reflects unsaved edits and has to be called while the dialog
// exists.
ScormFrameRequest CScormFrameDialog::Request() const {
    return ScormFrameRequest{.folder = FromWx(m_folder->GetValue()),
                             .pageName = FromWx(m_page->GetValue()),
                             .frameFileName = FromWx(m_frameName->GetValue()),
                             .title = FromWx(m_title->GetValue()),
                             .caption = FromWx(m_caption->GetValue()),
                             .alias = FromWx(m_alias->GetValue()),
                             .projectType = SelectedType(),
                             .browser = m_nBrowser};
}

void CScormFrameDialog::OnOK(wxCommandEvent&) {
    // A typed frame file name code page 932 cannot hold is refused; the dialog stays.
    if (!PathTextFromWx(m_frameName->GetValue(), this)) return;
    // Taken once, so the names stored below are the ones that were written.
    const ScormFrameRequest request = Request();
    // Stored before the write, so the type is remembered even when writing fails and the author
    // then cancels.
    FrameMemory().projectType = request.projectType;
    if (!WriteScormFrameOnOk(m_app, request)) return;  // the message is shown; the dialog stays
    m_strFolder = request.folder;
    m_strFrameFileName = request.frameFileName;
    EndModal(wxID_OK);
}

// ---- The commands --------------------------------------------------------------------------

void OnAddScormToHtml(wxWindow* parent, CKXAuthorApp& app) {
    // Declared outside the block so that it outlives the dialog, which is destroyed before the
    // page is worked on.
    ScormAddRequest request;
    {
        CScormAddDialog dialog(parent, app, app.GetDefaultBrowser());
        if (dialog.ShowModal() != wxID_OK) return;
        request = dialog.Request();
    }
    // Shift and Ctrl held down at OK: the file is a script whose comments go.
    request.stripComments = wxGetKeyState(WXK_SHIFT) && wxGetKeyState(WXK_CONTROL);
    AddScormToHtml(app, request);
}

void OnCreateScormFrame(wxWindow* parent, CKXAuthorApp& app) {
    ScormFrameRequest request;
    {
        CScormFrameDialog dialog(parent, app, app.GetDefaultBrowser());
        if (dialog.ShowModal() != wxID_OK) return;
        request = dialog.Request();
    }
    // The frame file was already written in OnOK, before the dialog closed; what remains of the
    // command runs here with the dialog gone.
    FinishScormFrame(app, request);
}

}  // namespace kx
