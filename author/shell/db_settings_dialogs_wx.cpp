/*
 * Builds and runs the modal dialogs for the DB and P2P settings and the small one that names a new
 * folder. In the settings dialogs SetValues stores the values, ShowModal copies them into the
 * controls, and a successful Accept fills the members the caller reads after wxID_OK. Both share
 * the folder group of CFolderSettingsDialog: browsing or creating a folder changes the text box,
 * and its text event leads to the derived class's own folder test, at once for DB and after a
 * timer delay for P2P. m_strPassword is wiped before it is replaced and when a settings dialog is
 * destroyed.
 */
#include "shell/db_settings_dialogs_wx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "gui/file_dialog_folder.h"
#include "constants/kx_constants.h"
#include "database/db_settings.h"
#include "database/db_texts.h"
#include "document/kx_author_app.h"
#include "path/path_codec.h"
#include "shell/cp932_checks_wx.h"
#include "shell/db_connection_dialog_wx.h"
#include "shell/dialog_layout_wx.h"
#include "shell/image_button.h"
#include "shell/shell_utilities_wx.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

const wxString& NewFolderTip() {
    static const wxString tip = WxLiteral(u8"フォルダを新規作成します。");
    return tip;
}

void ShowInformation(wxWindow* parent, const std::string& text) {
    wxMessageDialog box(parent, ToWx(text), AppTitle(), wxOK | wxICON_INFORMATION);
    box.ShowModal();
}

/// "フォルダ '%s' の作成に失敗しました。(%u)" with path and code.
std::string NewFolderFailedText(const std::string& path, int code) {
    std::string text = NEW_FOLDER_FAILED;
    text.replace(text.find("%s"), 2, path);
    text.replace(text.find("%u"), 2, std::to_string(code));
    return text;
}

/// The text of a folder or file box as a path text; empty, after the message that names the
/// characters, when code page 932 cannot hold it.
std::optional<std::string> PathTextOf(wxTextCtrl* box, wxWindow* parent) {
    // An empty box gives an empty string and not nullopt, so Accept can tell it from a text that
    // cannot be converted and decide for itself what an empty folder means.
    if (box->GetValue().empty()) return std::string();
    return PathTextFromWx(box->GetValue(), parent);
}

}  // namespace

// ---- New folder ----------------------------------------------------------------------------

CNewFolderDialog::CNewFolderDialog() : wxDialog(nullptr, 278, WxLiteral(u8"新しいフォルダの作成")) {
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(u8"フォルダ名(&N)"));
    m_name = new wxTextCtrl(group->GetStaticBox(), IDC_NAME, wxEmptyString, wxDefaultPosition,
                            ConvertDialogToPixels(wxSize(220, -1)));
    m_name->SetMaxLength(256);
    m_name->SetToolTip(WxLiteral(u8"新しいフォルダの名前を入力してください。"));
    group->Add(m_name, 0, wxEXPAND | wxALL, ConvertDialogToPixels(wxSize(DIALOG_GAP, 0)).x);
    content->Add(group, 0, wxEXPAND);
    m_ok = DialogButton(this, wxID_OK, "OK");
    m_ok->SetDefault();
    // The box starts empty, so OK stays disabled until OnChangeName sees a usable text.
    m_ok->Disable();
    FinishLayout(*this, content, m_ok, DialogButton(this, wxID_CANCEL, WxLiteral(u8"キャンセル")));
    m_name->SetFocus();
    m_name->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeName(); });
    // This handler does not skip the event, so wxDialog's own OK handling does not run and the
    // dialog stays open whenever Accept returns false.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (Accept()) EndModal(wxID_OK);
    }, wxID_OK);
}

// Runs at each change of the name and sets the state of OK, which Accept later relies on. A name
// with characters that have no exact form passes the first test with OK enabled, so that Accept
// can name them; a name with forbidden characters beeps and disables OK.
void CNewFolderDialog::OnChangeName() {
    // A character code page 932 cannot hold exactly is named at OK: its form there ('?', or '\'
    // for ¥) is no character the author typed.
    const std::string utf8 = m_name->GetValue().utf8_string();
    if (CharsWithoutCp932Form(utf8, true).empty() && CKXAuthorApp::HasInvalidFileNameChars(ToCp932(utf8))) {
        wxBell();
        m_ok->Disable();
        return;
    }
    // Deleting the whole name disables OK again.
    m_ok->Enable(!utf8.empty());
}

// Goes by the state of the OK button for the forbidden characters and the empty name, which
// OnChangeName has already judged. m_strName changes only on success; after a failed conversion
// the focus returns to the box for another try.
bool CNewFolderDialog::Accept() {
    if (!m_ok->IsEnabled()) return false;
    // A name code page 932 cannot hold exactly would make a folder of another name.
    std::optional<std::string> name = PathTextFromWx(m_name->GetValue(), this);
    if (!name) {
        m_name->SetFocus();
        return false;
    }
    m_strName = std::move(*name);
    return true;
}

// ---- The folder both settings dialogs keep -------------------------------------------------

CFolderSettingsDialog::CFolderSettingsDialog(const wxString& title, std::string browseTitle)
    : wxDialog(nullptr, wxID_ANY, title), m_strBrowseTitle(std::move(browseTitle)) {}

// Creates m_folder and m_newFolder, so a derived constructor must call this before it sets tips on
// them or binds their events. The text event of m_folder is left unbound here, because each
// derived class tests the folder in its own way.
wxStaticBoxSizer* CFolderSettingsDialog::MakeFolderGroup(const wxString& caption) {
    const int gap = ConvertDialogToPixels(wxSize(DIALOG_GAP, 0)).x;
    auto* group = new wxStaticBoxSizer(wxHORIZONTAL, this, caption);
    wxWindow* box = group->GetStaticBox();
    m_folder = new wxTextCtrl(box, IDC_FOLDER, wxEmptyString, wxDefaultPosition, ConvertDialogToPixels(wxSize(170, -1)));
    auto* browse = new wxButton(box, IDC_BROWSE, WxLiteral(u8"参照(&R)..."));
    browse->SetToolTip(WxLiteral(u8"フォルダを参照します。"));
    m_newFolder = NewFolderButton(box, IDC_NEW_FOLDER, WxLiteral(u8"新しいフォルダの作成"));
    m_newFolder->SetToolTip(NewFolderTip());
    // Stays disabled until the derived class's folder test finds FolderState::Usable.
    m_newFolder->Disable();
    group->Add(m_folder, 1, wxALIGN_CENTER_VERTICAL | wxALL, gap);
    group->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, gap);
    group->Add(m_newFolder, 0, wxALIGN_CENTER_VERTICAL | wxALL, gap);
    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowseFolder(); });
    m_newFolder->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNewFolder(); });
    return group;
}

// Opens the browser at the folder now in the box. On cancel, or when the chosen path cannot be
// converted, the box keeps its text.
void CFolderSettingsDialog::OnBrowseFolder() {
    const std::string current = FromWx(m_folder->GetValue());
    wxDirDialog browser(this, ToWx(m_strBrowseTitle),
                        FileDialogFolder(ToWx(PathText(NativePath(current)))),
                        wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (browser.ShowModal() != wxID_OK) return;
    if (const std::optional<std::string> chosen = PathTextFromWx(browser.GetPath(), this)) {
        // SetValue sends a text event, so the chosen folder goes through the same test as a typed
        // one.
        m_folder->SetValue(ToWx(*chosen));
    }
}

// Creates one folder directly below the one in the box and then puts the joined path into the box.
// mkdir makes a single level, so the parent must already exist; the mode 0777 is narrowed by the
// process's umask. If mkdir fails, the box keeps the parent folder.
void CFolderSettingsDialog::OnNewFolder() {
    if (!m_newFolder->IsEnabled()) return;  // only under a folder that may be taken
    CNewFolderDialog name;
    if (name.ShowModal() != wxID_OK) return;
    std::string path = WithFinalSeparator(FromWx(m_folder->GetValue()));
    path += name.m_strName;
    // Tested before mkdir, which would fail with EEXIST on an existing path; here that path is
    // accepted with a beep.
    if (CKXAuthorApp::FileExists(path)) {
        wxBell();  // taken as it is
    } else if (::mkdir(NativePath(path).c_str(), 0777) != 0) {
        // Copied at once, because the calls that build and show the message may change errno.
        const int code = errno;
        wxMessageDialog box(this, ToWx(NewFolderFailedText(path, code)), AppTitle(), wxOK);
        box.ShowModal();
        return;
    }
    m_folder->SetValue(ToWx(path));
}

// ---- DB settings ---------------------------------------------------------------------------

CDbSettingsDialog::CDbSettingsDialog() : CFolderSettingsDialog(WxLiteral(u8"DB 教材の設定"), DB_BROWSE_FOLDER_TITLE) {
    SetId(IDD);
    const int gap = ConvertDialogToPixels(wxSize(DIALOG_GAP, 0)).x;
    auto* content = new wxBoxSizer(wxVERTICAL);

    auto* source = new wxStaticBoxSizer(wxHORIZONTAL, this, WxLiteral(u8"データ ソース接続情報(&C)"));
    m_dataSource = new wxButton(source->GetStaticBox(), IDC_DATA_SOURCE, WxLiteral(u8"設定(&S)..."));
    // Read-only, so the text comes either from the stored settings or from MakeDbConnectionString,
    // and OnDataSourceSettings can parse it again.
    m_connectionBox = new wxTextCtrl(source->GetStaticBox(), IDC_CONNECTION, wxEmptyString, wxDefaultPosition,
                                     ConvertDialogToPixels(wxSize(190, -1)), wxTE_READONLY | wxBORDER_STATIC);
    source->Add(m_dataSource, 0, wxALIGN_CENTER_VERTICAL | wxALL, gap);
    source->Add(m_connectionBox, 1, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxRIGHT, gap);
    content->Add(source, 0, wxEXPAND);

    // MakeFolderGroup sets m_folder, which the tips and bindings below use.
    content->Add(MakeFolderGroup(WxLiteral(u8"DB 教材の保存先フォルダ(&F)")), 0, wxEXPAND | wxTOP, gap);
    m_transaction = new wxCheckBox(this, IDC_USE_TRANSACTION, WxLiteral(u8"DB 教材の更新にトランザクションを使用する(&T)"));
    content->Add(m_transaction, 0, wxTOP, gap);

    auto* ok = DialogButton(this, wxID_OK, "OK");
    ok->SetDefault();
    FinishLayout(*this, content, ok, DialogButton(this, wxID_CANCEL, WxLiteral(u8"キャンセル")));

    m_folder->SetToolTip(WxLiteral(u8"DB 教材を保存するフォルダを入力してください。"));
    m_connectionBox->SetToolTip(WxLiteral(u8"データ ソースの接続情報を設定してください。"));
    m_dataSource->SetToolTip(WxLiteral(u8"データ ソース接続情報を設定するダイアログ ボックスを表示します。"));
    m_transaction->SetToolTip(WxLiteral(u8"チェックすると DB 教材の更新にトランザクションを使用します。"));

    m_dataSource->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDataSourceSettings(); });
    m_connectionBox->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeConnection(); });
    m_folder->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeFolder(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (Accept()) EndModal(wxID_OK);
    }, wxID_OK);
}

CDbSettingsDialog::~CDbSettingsDialog() { WipeText(m_strPassword); }

// Takes connection, folder and transaction switch in that order. Entries after the third are
// ignored, and missing ones leave the present values alone. The controls don't change until
// ShowModal.
void CDbSettingsDialog::SetValues(const std::vector<std::string>& values, std::string password) {
    for (std::size_t i = 0; i < 3 && i < values.size(); ++i) m_values[i] = values[i];
    // Wiped first, since the assignment may release the old buffer with the password still in it.
    WipeText(m_strPassword);
    m_strPassword = std::move(password);
}

// Fills the controls on each call before the modal loop starts, so SetValues must come earlier.
// Showing the same dialog again puts the values from SetValues back over the user's edits.
int CDbSettingsDialog::ShowModal() {
    OnInitDialog();
    return wxDialog::ShowModal();
}

// SetValue sends text events, so OnChangeConnection and OnChangeFolder also run here and set the
// tips and the new folder button. The message about a shortcut can therefore appear before the
// dialog itself.
void CDbSettingsDialog::OnInitDialog() {
    m_connectionBox->SetValue(ToWx(m_values[0]));
    m_folder->SetValue(ToWx(m_values[1]));
    // The switch is stored as text: "1" checks the box, while "0", an empty entry or a text
    // without a leading number leaves it unchecked.
    m_transaction->SetValue(std::atoi(m_values[2].c_str()) != 0);
}

void CDbSettingsDialog::OnChangeConnection() {
    m_connectionBox->SetToolTip(m_connectionBox->GetValue().empty()
                                    ? WxLiteral(u8"データ ソースの接続情報を設定してください。")
                                    : WxLiteral(u8"データ ソースの接続情報です。"));
}

// Tests the folder at every change of the text, without a delay, hence the busy cursor. Only a
// usable folder enables the new folder button, which OnNewFolder checks again.
void CDbSettingsDialog::OnChangeFolder() {
    wxBusyCursor wait;
    const std::string folder = FromWx(m_folder->GetValue());
    const FolderState state = CheckDbFolderText(folder);
    if (state == FolderState::Shortcut) ShowShortcutFolderMessage();
    m_newFolder->Enable(state == FolderState::Usable);
    UpdateFileToolTip(m_folder, folder, Cp932Literal(u8"DB 教材を保存するフォルダを入力してください。"));
}

void CDbSettingsDialog::ShowShortcutFolderMessage() { ShowInformation(this, DB_SHORTCUT_FOLDER_MESSAGE); }

// Edits the connection in its own dialog and takes the result over only on OK. The password and
// the flag that it is unknown travel in both directions, so a later Accept knows whether a
// password was supplied.
void CDbSettingsDialog::OnDataSourceSettings() {
    CDbConnectionDialog dialog;
    // A connection chosen earlier in this dialog comes first; otherwise the text in the box is
    // parsed. If that fails too, the connection dialog starts from a default DbConnectionSpec.
    std::optional<DbConnectionSpec> current = m_chosenConnection;
    if (!current) current = ParseDbConnectionString(FromWx(m_connectionBox->GetValue()));
    dialog.SetValues(current.value_or(DbConnectionSpec{}), m_strPassword);
    if (m_bPasswordUnknown) dialog.SetPasswordUnknown();
    if (dialog.ShowModal() != wxID_OK) return;  // the connection stays as it was
    m_chosenConnection = dialog.m_connection;
    WipeText(m_strPassword);
    m_strPassword = dialog.m_strPassword;
    m_bPasswordUnknown = dialog.IsPasswordUnknown();
    m_connectionBox->SetValue(ToWx(MakeDbConnectionString(dialog.m_connection)));
}

// Checks everything before it changes a result member, so a refused OK leaves the earlier results
// as they were. Each refusal puts the focus on the control to correct, and the dialog stays open.
bool CDbSettingsDialog::Accept() {
    const std::string connection = FromWx(m_connectionBox->GetValue());
    const std::optional<std::string> folder = PathTextOf(m_folder, this);
    if (!folder) {
        m_folder->SetFocus();
        return false;
    }
    switch (CheckDbSettingsOk(connection, *folder)) {
        case DbSettingsOk::NoConnection:
            ShowInformation(this, DB_DIALOG_NO_CONNECTION);
            m_dataSource->SetFocus();
            return false;
        case DbSettingsOk::NoFolder:
            ShowInformation(this, DB_DIALOG_NO_FOLDER);
            m_folder->SetFocus();
            return false;
        case DbSettingsOk::Shortcut:
            ShowShortcutFolderMessage();
            m_folder->SetFocus();
            return false;
        // The one outcome the user may override. "No" is the default button, so pressing Enter
        // without reading returns to the folder box.
        case DbSettingsOk::AskForce: {
            wxMessageDialog ask(this, ToWx(DB_DIALOG_FORCE_FOLDER), AppTitle(), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
            if (ask.ShowModal() != wxID_YES) {
                m_folder->SetFocus();
                return false;
            }
            break;
        }
        case DbSettingsOk::Accept:
            break;
    }
    m_strConnection = connection;
    m_strFolder = *folder;
    m_bUseTransaction = m_transaction->GetValue() ? 1 : 0;
    // This dialog has no password box of its own, so the flag last set by SetPasswordUnknown or by
    // the connection dialog decides.
    m_bPasswordKept = m_bPasswordUnknown;
    return true;
}

// ---- P2P settings --------------------------------------------------------------------------

CP2PSettingsDialog::CP2PSettingsDialog()
    : CFolderSettingsDialog(WxLiteral(u8"P2P 教材の設定"), P2P_BROWSE_FOLDER_TITLE), m_folderCheck(this, TIMER_P2P_FOLDER_CHECK) {
    SetId(IDD);
    const int gap = ConvertDialogToPixels(wxSize(DIALOG_GAP, 0)).x;
    auto* content = new wxBoxSizer(wxVERTICAL);
    // Puts one control into a captioned group and adds the group to content. make must create its
    // control as a child of the static box it is given. The result is a plain wxWindow pointer, so
    // each caller casts it back to the type its own lambda created.
    const auto groupWith = [&](const char8_t* caption, auto make) {
        auto* group = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(caption));
        wxWindow* control = make(group->GetStaticBox());
        group->Add(control, 0, wxEXPAND | wxALL, gap);
        content->Add(group, 0, wxEXPAND | wxBOTTOM, gap);
        return control;
    };
    m_computer = static_cast<wxTextCtrl*>(groupWith(u8"管理コンピュータ名(&N)", [&](wxWindow* box) {
        return new wxTextCtrl(box, IDC_COMPUTER, wxEmptyString, wxDefaultPosition, ConvertDialogToPixels(wxSize(200, -1)));
    }));
    m_user = static_cast<wxTextCtrl*>(groupWith(u8"データベース接続ユーザー名(&U)",
                                               [&](wxWindow* box) { return new wxTextCtrl(box, IDC_USER); }));
    m_password = static_cast<wxTextCtrl*>(groupWith(u8"データベース接続パスワード(&P)", [&](wxWindow* box) {
        return new wxTextCtrl(box, IDC_PASSWORD, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
    }));
    m_engine = static_cast<wxChoice*>(groupWith(u8"対象とするデータベース エンジン(&D)", [&](wxWindow* box) {
        auto* list = new wxChoice(box, IDC_ENGINE);
        // The position in this list is the engine number itself: it is stored in m_nEngine and
        // also indexes P2P_FOLDER_LABELS. A change of order in one table must be made in the
        // other, and it would give stored numbers another meaning.
        for (const std::string& name : DB_ENGINE_NAMES) list->Append(ToWx(name));
        return list;
    }));

    auto* folders = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(u8"フォルダ"));
    m_folderGroup = new wxStaticBoxSizer(wxVERTICAL, folders->GetStaticBox(), WxLiteral(u8"P2P 管理データベースの格納先"));
    m_folderGroup->GetStaticBox()->SetId(IDC_FOLDER_LABEL);
    m_shareFolder = new wxTextCtrl(m_folderGroup->GetStaticBox(), IDC_SHARE_FOLDER, wxEmptyString, wxDefaultPosition,
                                   wxDefaultSize, wxTE_READONLY | wxBORDER_STATIC);
    m_folderGroup->Add(m_shareFolder, 0, wxEXPAND | wxALL, gap);
    folders->Add(m_folderGroup, 0, wxEXPAND | wxALL, gap);
    content->Add(folders, 0, wxEXPAND | wxBOTTOM, gap);
    content->Add(MakeFolderGroup(WxLiteral(u8"P2P 教材の保存先(&F)")), 0, wxEXPAND);

    m_ok = DialogButton(this, wxID_OK, "OK");
    m_ok->SetDefault();
    // Disabled until OnInitDialog calls UpdateOkButton with the stored values in place.
    m_ok->Disable();
    FinishLayout(*this, content, m_ok, DialogButton(this, wxID_CANCEL, WxLiteral(u8"キャンセル")));

    m_computer->SetToolTip(WxLiteral(u8"この位置に管理コンピュータ名を入力してください。"));
    m_user->SetToolTip(WxLiteral(u8"この位置にデータベース接続ユーザー名を入力してください。"));
    m_password->SetToolTip(WxLiteral(u8"この位置にデータベース接続パスワードを入力してください。"));
    m_shareFolder->SetToolTip(WxLiteral(u8"'DB セットアップ'で P2P 管理データベースをセットアップしてください。"));
    m_folder->SetToolTip(ToWx(P2P_FOLDER_PROMPT));
    m_engine->SetToolTip(WxLiteral(u8"対象とするデータベース エンジンを選択してください。"));

    // Only the computer and user boxes update OK, because IsP2POkEnabled looks at no other
    // control.
    m_computer->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateOkButton(); });
    m_user->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateOkButton(); });
    m_folder->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeFolder(); });
    m_engine->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelchangeEngine(); });
    // The id must match the one given to m_folderCheck in the constructor, or the timer's events
    // would not reach OnTimer.
    Bind(wxEVT_TIMER, &CP2PSettingsDialog::OnTimer, this, TIMER_P2P_FOLDER_CHECK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (Accept()) EndModal(wxID_OK);
    }, wxID_OK);
}

// Stops a pending folder test and clears the password from both members and the box. The box still
// exists here, because wx destroys child windows in the base class destructor, which runs after
// this body.
CP2PSettingsDialog::~CP2PSettingsDialog() {
    m_folderCheck.Stop();
    WipeText(m_values[2]);
    WipeText(m_strPassword);
    m_password->ChangeValue(wxEmptyString);
}

// Takes computer, user, password, folder and engine in that order. Further entries are ignored,
// and missing ones keep their present values. The share folder is only displayed and cannot be
// edited here.
void CP2PSettingsDialog::SetValues(const std::vector<std::string>& values, std::string shareFolder) {
    for (std::size_t i = 0; i < 5 && i < values.size(); ++i) m_values[i] = values[i];
    m_strShareFolder = std::move(shareFolder);
}

int CP2PSettingsDialog::ShowModal() {
    OnInitDialog();
    return wxDialog::ShowModal();
}

// Uses ChangeValue where no handler should run and SetValue for the folder, whose text event is
// wanted. The password box must have its value before ShowPasswordUnknown is applied to it.
void CP2PSettingsDialog::OnInitDialog() {
    m_computer->ChangeValue(ToWx(m_values[0]));
    m_user->ChangeValue(ToWx(m_values[1]));
    m_password->ChangeValue(ToWx(m_values[2]));
    if (m_bPasswordUnknown) ShowPasswordUnknown(*m_password);
    m_folder->SetValue(ToWx(m_values[3]));  // starts the folder test
    m_nEngine = std::atoi(m_values[4].c_str());
    // m_nEngine indexes the label table below, so a stored number outside the list, such as -1,
    // becomes 0. A text without a number also gives 0 through atoi.
    if (m_nEngine < 0 || m_nEngine >= DB_ENGINE_COUNT) m_nEngine = 0;
    m_engine->SetSelection(m_nEngine);
    m_folderGroup->GetStaticBox()->SetLabel(ToWx(P2P_FOLDER_LABELS[m_nEngine]));
    // With no share folder the box stays empty and keeps the tip from the constructor, which asks
    // for the database setup.
    if (!m_strShareFolder.empty()) {
        m_shareFolder->ChangeValue(ToWx(m_strShareFolder));
        UpdateShareFolderTip();
    }
    // Needed because ChangeValue above sent no text events that would have set OK.
    UpdateOkButton();
}

void CP2PSettingsDialog::UpdateOkButton() {
    m_ok->Enable(IsP2POkEnabled(FromWx(m_computer->GetValue()), FromWx(m_user->GetValue())));
}

// Starting the timer again cancels the running delay, so typing several characters quickly leads
// to one test after the last of them instead of one per key.
void CP2PSettingsDialog::OnChangeFolder() { m_folderCheck.StartOnce(FOLDER_CHECK_DELAY_MS); }

void CP2PSettingsDialog::OnTimer(wxTimerEvent& event) {
    ValidateFolder();
    // Lets other handlers of the timer event see it too.
    event.Skip();
}

void CP2PSettingsDialog::ValidateFolder() {
    // Also cancels a delay still running, so the test does not follow a second time for the same
    // text, for instance while the message box below is open.
    m_folderCheck.Stop();
    const std::string folder = FromWx(m_folder->GetValue());
    const FolderState state = CheckP2PFolderText(folder);
    if (state == FolderState::Shortcut) ShowInformation(this, P2P_SHORTCUT_FOLDER_MESSAGE);
    m_newFolder->Enable(state == FolderState::Usable);
    if (folder.empty()) {
        m_folder->SetToolTip(ToWx(P2P_FOLDER_PROMPT));
    } else {
        UpdateFileToolTip(m_folder, folder, Cp932Literal(u8"P2P 教材の保存先フォルダです。（初期参照フォルダ）"));
    }
}

// Without a selection the last engine number stays, so m_nEngine remains a valid index for the
// labels. The tip is changed only when a share folder is shown; otherwise the request to set up
// the database stays.
void CP2PSettingsDialog::OnSelchangeEngine() {
    if (m_engine->GetSelection() != wxNOT_FOUND) m_nEngine = m_engine->GetSelection();
    m_folderGroup->GetStaticBox()->SetLabel(ToWx(P2P_FOLDER_LABELS[m_nEngine]));
    if (!m_shareFolder->GetValue().empty()) UpdateShareFolderTip();
}

// The tip depends on the engine: for number 0 the folder holds the management database and the
// attached files, for the others just the attached files.
void CP2PSettingsDialog::UpdateShareFolderTip() {
    m_shareFolder->SetToolTip(m_nEngine == 0
                                  ? WxLiteral(u8"P2P 管理データベースの格納フォルダ及び添付ファイルの保存先フォルダです。")
                                  : WxLiteral(u8"添付ファイルの保存先フォルダです。"));
}

wxString CP2PSettingsDialog::GetFolderLabel() const { return m_folderGroup->GetStaticBox()->GetLabel(); }

// Converts all the texts first and fills the result members only after the last conversion has
// succeeded, so a refusal leaves them unchanged. The folder gets no further test here: an empty
// one is accepted, as is one that ValidateFolder did not find usable.
bool CP2PSettingsDialog::Accept() {
    if (!m_ok->IsEnabled()) return false;
    const std::optional<std::string> folder = PathTextOf(m_folder, this);
    if (!folder) {
        m_folder->SetFocus();
        return false;
    }
    const std::optional<std::string> computer = TypedValueOf(m_computer, this, false);
    if (!computer) return false;
    const std::optional<std::string> user = TypedValueOf(m_user, this, false);
    if (!user) return false;
    std::optional<std::string> password = TypedValueOf(m_password, this, true);
    if (!password) return false;
    m_folderCheck.Stop();  // no folder test after the dialog has closed
    m_strComputer = *computer;
    m_strUser = *user;
    WipeText(m_strPassword);
    m_strPassword = std::move(*password);
    // An unreadable stored password is kept only if the box is still empty. Typing "abc" makes
    // this false and replaces it; emptying the box over a readable password also gives false, so
    // the empty password is passed on.
    m_bPasswordKept = m_bPasswordUnknown && m_strPassword.empty();
    m_strFolder = *folder;
    return true;
}

}  // namespace kx
