/*
 * Asks which database to connect to, an SQLite file or a PostgreSQL server, and closes with OK
 * only after a trial connection has succeeded. SetValues stores the starting values, ShowModal
 * copies them into the controls, and ReadControls checks the controls and turns them back into a
 * connection, both for the test button and for Accept. Accept replaces the stored connection and
 * password only at its very end, so a cancelled or failed attempt leaves them as they were. The
 * password travels beside the connection, never inside it. SetValues has to come before ShowModal,
 * because it does not touch the controls itself.
 */
#include "shell/db_connection_dialog_wx.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valtext.h>

#include <algorithm>
#include <exception>
#include <iterator>

#include "gui/file_dialog_folder.h"
#include "database/db_error.h"
#include "database/db_schema.h"
#include "database/db_settings.h"
#include "database/db_texts.h"
#include "path/path_codec.h"
#include "shell/cp932_checks_wx.h"
#include "shell/db_settings_dialogs_wx.h"
#include "shell/dialog_layout_wx.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

/// Width of the labels, dialog units.
constexpr int LABEL_WIDTH = 70;

void ShowMessage(wxWindow* parent, const std::string& text, long icon) {
    wxMessageDialog box(parent, ToWx(text), AppTitle(), wxOK | icon);
    box.ShowModal();
}

/// Refuses the value with message and puts the focus on box.
bool Refuse(wxWindow* parent, wxTextCtrl* box, const std::string& message) {
    // The message is modal, so the focus goes to the box after it closes. The result is always
    // false so that a check can refuse and return in one statement.
    ShowMessage(parent, message, wxICON_EXCLAMATION);
    box->SetFocus();
    return false;
}

}  // namespace

CDbConnectionDialog::CDbConnectionDialog() : wxDialog(nullptr, wxID_ANY, WxLiteral(u8"データ ソース接続情報の設定")) {
    const int gap = ConvertDialogToPixels(wxSize(DIALOG_GAP, 0)).x;
    auto* content = new wxBoxSizer(wxVERTICAL);

    m_engine = new wxChoice(this, IDC_ENGINE);
    // The order of these two entries must agree with ENGINE_SQLITE and ENGINE_POSTGRESQL, which
    // are compared with the selected index.
    m_engine->Append(WxLiteral(u8"SQLite (このコンピュータのファイル)"));
    m_engine->Append(WxLiteral(u8"PostgreSQL (サーバー)"));
    content->Add(Labelled(this, WxLiteral(u8"データベース(&E):"), m_engine, LABEL_WIDTH), 0, wxEXPAND);

    auto* fileGroup = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(u8"SQLite"));
    // The controls of a group are children of its static box, not of the dialog, so the box is the
    // parent handed to each of them.
    wxWindow* fileBox = fileGroup->GetStaticBox();
    m_file = new wxTextCtrl(fileBox, IDC_FILE, wxEmptyString, wxDefaultPosition, ConvertDialogToPixels(wxSize(150, -1)));
    m_browse = new wxButton(fileBox, IDC_BROWSE_FILE, WxLiteral(u8"参照(&B)..."));
    auto* fileRow = Labelled(fileBox, WxLiteral(u8"ファイル(&F):"), m_file, LABEL_WIDTH - 6);
    fileRow->Add(m_browse, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    fileGroup->Add(fileRow, 0, wxEXPAND | wxALL, gap);
    content->Add(fileGroup, 0, wxEXPAND | wxTOP, gap);

    auto* serverGroup = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(u8"PostgreSQL"));
    wxWindow* serverBox = serverGroup->GetStaticBox();
    m_server = new wxTextCtrl(serverBox, IDC_SERVER);
    // The validator filters keys as they are typed; ReadControls checks the digits again before
    // the port is used.
    m_port = new wxTextCtrl(serverBox, IDC_PORT, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                            wxTextValidator(wxFILTER_DIGITS));
    // Five characters are enough for the highest port number, 65535.
    m_port->SetMaxLength(5);
    m_database = new wxTextCtrl(serverBox, IDC_DATABASE);
    m_user = new wxTextCtrl(serverBox, IDC_USER);
    m_password = new wxTextCtrl(serverBox, IDC_PASSWORD, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
    const std::pair<const char8_t*, wxTextCtrl*> rows[] = {
        {u8"サーバー(&S):", m_server}, {u8"ポート(&O):", m_port}, {u8"データベース名(&D):", m_database},
        {u8"ユーザー名(&U):", m_user}, {u8"パスワード(&P):", m_password}};
    for (const auto& [label, box] : rows) {
        serverGroup->Add(Labelled(serverBox, WxLiteral(label), box, LABEL_WIDTH - 6), 0, wxEXPAND | wxALL, gap);
    }
    m_sslMode = new wxChoice(serverBox, IDC_SSL_MODE);
    // The default entry comes first and the modes follow in the order of kDbSslModes. FillControls
    // and ReadControls convert between index and mode by this order, so an entry added elsewhere
    // would shift them.
    m_sslMode->Append(WxLiteral(u8"既定 (このコンピュータ以外は verify-full)"));
    for (std::string_view mode : kDbSslModes) m_sslMode->Append(wxString::FromUTF8(mode.data(), mode.size()));
    serverGroup->Add(Labelled(serverBox, WxLiteral(u8"暗号化(&L):"), m_sslMode, LABEL_WIDTH - 6), 0, wxEXPAND | wxALL, gap);
    m_sslRootCert = new wxTextCtrl(serverBox, IDC_SSL_ROOT_CERT);
    serverGroup->Add(Labelled(serverBox, WxLiteral(u8"ルート証明書(&R):"), m_sslRootCert, LABEL_WIDTH - 6), 0,
                     wxEXPAND | wxALL, gap);
    content->Add(serverGroup, 0, wxEXPAND | wxTOP, gap);

    m_test = new wxButton(this, IDC_TEST, WxLiteral(u8"接続のテスト(&T)"));
    content->Add(m_test, 0, wxALIGN_RIGHT | wxTOP, gap);

    auto* ok = DialogButton(this, wxID_OK, "OK");
    ok->SetDefault();
    FinishLayout(*this, content, ok, DialogButton(this, wxID_CANCEL, WxLiteral(u8"キャンセル")));

    m_engine->SetToolTip(WxLiteral(u8"教材管理テーブルを置くデータベースの種類を選択してください。"));
    m_file->SetToolTip(WxLiteral(u8"SQLite のデータベース ファイルをフルパスで入力してください。"));
    m_browse->SetToolTip(WxLiteral(u8"データベース ファイルを参照します。"));
    m_server->SetToolTip(WxLiteral(u8"サーバーのホスト名またはアドレスです。空のときはこのコンピュータに接続します。"));
    m_port->SetToolTip(WxLiteral(u8"サーバーのポート番号です。空のときは既定のポートを使います。"));
    m_database->SetToolTip(WxLiteral(u8"教材管理テーブルのあるデータベースの名前を入力してください。"));
    m_user->SetToolTip(WxLiteral(u8"データベースに接続するユーザー名を入力してください。"));
    m_password->SetToolTip(WxLiteral(u8"データベースに接続するパスワードです。設定ファイルには保存されません。"));
    m_sslMode->SetToolTip(WxLiteral(u8"サーバーとの接続を暗号化する方式 (sslmode) です。既定では、このコンピュータ以外のサーバーには、"
                                    u8"証明書とホスト名を確かめた暗号化接続 (verify-full) だけで接続します。"));
    m_sslRootCert->SetToolTip(WxLiteral(u8"サーバーの証明書を発行した認証局の証明書ファイル (sslrootcert) をフルパスで入力してください。"
                                        u8"空のときは ~/.postgresql/root.crt を使います。"));
    m_test->SetToolTip(WxLiteral(u8"この設定でデータベースに接続できるかどうかを確かめます。"));

    m_engine->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnEngineChanged(); });
    m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowseFile(); });
    m_test->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnTestConnection(); });
    // This handler does not skip the event, so wxDialog's own handling of OK does not run and the
    // dialog stays open as long as Accept returns false. Cancel is left to wxDialog.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (Accept()) EndModal(wxID_OK);
    }, wxID_OK);
}

CDbConnectionDialog::~CDbConnectionDialog() {
    // The password is in two places, the member and the box, and both are cleared. The box still
    // exists here, since child windows are destroyed later, by the base class.
    WipeText(m_strPassword);
    m_password->ChangeValue(wxEmptyString);
}

void CDbConnectionDialog::SetValues(const DbConnectionSpec& connection, std::string password) {
    m_connection = connection;
    // The old text is wiped before the assignment, which could otherwise release its memory with
    // the password still in it.
    WipeText(m_strPassword);
    m_strPassword = std::move(password);
}

int CDbConnectionDialog::ShowModal() {
    // The controls are filled at every showing, so whatever was typed before an earlier Cancel is
    // replaced by the stored values.
    FillControls();
    return wxDialog::ShowModal();
}

void CDbConnectionDialog::FillControls() {
    // The database field holds a file path for SQLite and a database name for PostgreSQL. It goes
    // into the box of its own engine and the other box is emptied, so a path never appears as a
    // database name.
    const bool server = m_connection.kind == DbKind::Postgresql;
    m_engine->SetSelection(server ? ENGINE_POSTGRESQL : ENGINE_SQLITE);
    m_file->ChangeValue(server ? wxString() : ToWx(m_connection.database));
    m_server->ChangeValue(ToWx(m_connection.server));
    m_port->ChangeValue(ToWx(m_connection.port));
    m_database->ChangeValue(server ? ToWx(m_connection.database) : wxString());
    m_user->ChangeValue(ToWx(m_connection.user));
    m_password->ChangeValue(ToWx(m_strPassword));
    if (m_bPasswordUnknown) ShowPasswordUnknown(*m_password);
    // A mode found at index 2 of kDbSslModes selects entry SSL_MODE_DEFAULT + 3, one further on
    // because the default entry comes first. A mode not in the list shows as the default entry.
    const auto* mode = std::find(std::begin(kDbSslModes), std::end(kDbSslModes), m_connection.sslMode);
    m_sslMode->SetSelection(mode == std::end(kDbSslModes)
                                ? SSL_MODE_DEFAULT
                                : SSL_MODE_DEFAULT + 1 + static_cast<int>(mode - std::begin(kDbSslModes)));
    m_sslRootCert->ChangeValue(ToWx(m_connection.sslRootCert));
    // SetSelection sends no wxEVT_CHOICE, so the enabling of the controls has to be brought up to
    // date by hand.
    OnEngineChanged();
}

// Enables the controls of the chosen engine and disables the others, which keep their text in case
// the author switches back. The focus is set last because a disabled box cannot take it.
void CDbConnectionDialog::OnEngineChanged() {
    const bool server = m_engine->GetSelection() == ENGINE_POSTGRESQL;
    m_file->Enable(!server);
    m_browse->Enable(!server);
    for (wxTextCtrl* box : {m_server, m_port, m_database, m_user, m_password, m_sslRootCert}) box->Enable(server);
    m_sslMode->Enable(server);
    (server ? m_server : m_file)->SetFocus();
}

void CDbConnectionDialog::OnBrowseFile() {
    const wxFileName file(m_file->GetValue());
    // The save style lets the author name a file that does not exist yet. Nothing is written here:
    // Accept creates the file after asking.
    wxFileDialog dialog(this, WxLiteral(u8"データベース ファイル"), FileDialogFolder(m_file->GetValue()), file.GetFullName(),
                        WxLiteral(u8"SQLite データベース (*.db;*.sqlite)|*.db;*.sqlite|すべてのファイル (*.*)|*"),
                        wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK) return;
    // A refused path leaves the box as it was. An accepted one is shown as converted back from
    // CP932.
    if (const std::optional<std::string> path = PathTextFromWx(dialog.GetPath(), this)) m_file->SetValue(ToWx(*path));
}

bool CDbConnectionDialog::ReadControls(DbConnectionSpec& connection, std::string& password) {
    // Both results are cleared first and the password is filled in only at the last step, so after
    // false it is empty while connection may be partly filled. Callers drop both in that case.
    connection = {};
    WipeText(password);
    // Every selection other than PostgreSQL is read as SQLite, which returns with an empty
    // password.
    if (m_engine->GetSelection() != ENGINE_POSTGRESQL) {
        connection.kind = DbKind::Sqlite;
        if (m_file->GetValue().empty()) return Refuse(this, m_file, DB_CONNECTION_NO_FILE);
        const std::optional<std::string> file = PathTextFromWx(m_file->GetValue(), this);
        if (!file) return false;
        // Only a path from the root passes: "data/a.db" and "~/a.db" are both refused.
        if (!file->starts_with('/')) return Refuse(this, m_file, DB_CONNECTION_FILE_NOT_FULL_PATH);
        connection.database = *file;
        return true;
    }
    connection.kind = DbKind::Postgresql;
    const std::pair<wxTextCtrl*, std::string*> values[] = {{m_server, &connection.server},
                                                          {m_port, &connection.port},
                                                          {m_database, &connection.database},
                                                          {m_user, &connection.user},
                                                          {m_sslRootCert, &connection.sslRootCert}};
    for (const auto& [box, value] : values) {
        // TypedValueOf has already shown its message and moved the focus when it gives nothing, so
        // the loop just stops at the first bad box.
        std::optional<std::string> typed = TypedValueOf(box, this, false);
        if (!typed) return false;
        *value = std::move(*typed);
    }
    // An empty port passes, since nothing is found in it: "" and "5432" go on, "54a" is refused.
    // Of the server's values only the database name is required here.
    if (connection.port.find_first_not_of("0123456789") != std::string::npos) {
        return Refuse(this, m_port, DB_CONNECTION_BAD_PORT);
    }
    if (connection.database.empty()) return Refuse(this, m_database, DB_CONNECTION_NO_DATABASE);
    const int mode = m_sslMode->GetSelection();
    // Reverses the step in FillControls: entry SSL_MODE_DEFAULT + 3 gives index 2. The default
    // entry leaves sslMode as cleared above.
    if (mode > SSL_MODE_DEFAULT) connection.sslMode = kDbSslModes[mode - SSL_MODE_DEFAULT - 1];
    std::optional<std::string> typed = TypedValueOf(m_password, this, true);
    if (!typed) return false;
    // The stored password is unknown: without one typed there is nothing to connect with.
    if (m_bPasswordUnknown && typed->empty()) return Refuse(this, m_password, DB_CONNECTION_PASSWORD_UNKNOWN);
    password = std::move(*typed);
    return true;
}

void CDbConnectionDialog::OnTestConnection() {
    // The trial works on local values, so a test never changes what the dialog has stored.
    DbConnectionSpec connection;
    std::string password;
    if (!ReadControls(connection, password)) return;
    DbConnectionTrial trial;
    {
        // The inner block ends the busy cursor before the message appears.
        wxBusyCursor wait;
        trial = TryDbConnection(connection, password);
    }
    // Wiped before the message, which may stay open for as long as the author likes.
    WipeText(password);
    ShowMessage(this, trial.message, trial.ok ? wxICON_INFORMATION : wxICON_EXCLAMATION);
}

bool CDbConnectionDialog::Accept() {
    DbConnectionSpec connection;
    std::string password;
    if (!ReadControls(connection, password)) return false;
    // A missing file is created only after a Yes; an existing one goes straight to the trial.
    if (connection.kind == DbKind::Sqlite && !PathTextExists(connection.database)) {
        std::string question = DB_CREATE_FILE_QUESTION;
        // The question text must contain "%s": without it find gives npos and replace throws
        // std::out_of_range. Only the first one is filled in.
        question.replace(question.find("%s"), 2, connection.database);
        wxMessageDialog ask(this, ToWx(question), AppTitle(), wxYES_NO | wxICON_QUESTION);
        if (ask.ShowModal() != wxID_YES) {
            m_file->SetFocus();
            return false;
        }
        try {
            // If the creation throws, the busy cursor is destroyed before the handler runs, so the
            // error message shows with the normal pointer.
            wxBusyCursor wait;
            CreateSqliteDatabase(connection.database);
        } catch (const std::exception& error) {
            ShowMessage(this, DB_CREATE_FILE_FAILED + FormatDbError(DescribeDbError(error, "", "SQLite")),
                        wxICON_EXCLAMATION);
            m_file->SetFocus();
            return false;
        }
    }
    DbConnectionTrial trial;
    {
        wxBusyCursor wait;
        trial = TryDbConnection(connection, password);
    }
    // The dialog stays open on a failed trial. A file created above is not removed here.
    if (!trial.ok) {
        WipeText(password);
        ShowMessage(this, trial.message, wxICON_EXCLAMATION);
        return false;
    }
    // Reached only after a successful trial; from here on the stored values are the accepted ones.
    m_connection = connection;
    WipeText(m_strPassword);
    m_strPassword = std::move(password);
    return true;
}

}  // namespace kx
