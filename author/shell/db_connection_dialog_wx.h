// The dialog that chooses the teaching-material database: an SQLite file on this computer or a
// PostgreSQL server, with its login. It stands in for the system's data-source dialog.
#pragma once

#include <wx/dialog.h>

#include <string>

#include "database/db_connection.h"

class wxButton;
class wxChoice;
class wxTextCtrl;

namespace kx {

/// "データ ソース接続情報の設定". SetValues gives the connection and its password; wxID_OK
/// means the database answered with them and m_connection and m_strPassword hold them. A
/// missing SQLite file may be created there, with the two tables. "接続のテスト(&T)" shows
/// what the database said, never the password. CP932 texts; the password is wiped with it.
class CDbConnectionDialog : public wxDialog {
public:
    static constexpr int IDC_ENGINE = 1401;
    static constexpr int IDC_FILE = 1402;
    static constexpr int IDC_BROWSE_FILE = 1403;
    static constexpr int IDC_SERVER = 1404;
    static constexpr int IDC_PORT = 1405;
    static constexpr int IDC_DATABASE = 1406;
    static constexpr int IDC_USER = 1407;
    static constexpr int IDC_PASSWORD = 1408;
    static constexpr int IDC_TEST = 1409;
    static constexpr int IDC_SSL_MODE = 1410;
    static constexpr int IDC_SSL_ROOT_CERT = 1411;

    /// The first entry of the encryption list: the program's choice (EffectiveSslMode); the
    /// others are kDbSslModes in their order.
    static constexpr int SSL_MODE_DEFAULT = 0;

    /// The entries of the engine list, by DbKind.
    static constexpr int ENGINE_SQLITE = 0;
    static constexpr int ENGINE_POSTGRESQL = 1;

    CDbConnectionDialog();
    ~CDbConnectionDialog() override;

    void SetValues(const DbConnectionSpec& connection, std::string password);
    /// The stored password could not be read: the password box says so, and the connection is
    /// neither tried nor taken until the author types one (a file needs none).
    void SetPasswordUnknown() { m_bPasswordUnknown = true; }
    /// After OK: whether the password is still the unknown stored one (none was typed).
    [[nodiscard]] bool IsPasswordUnknown() const { return m_bPasswordUnknown && m_strPassword.empty(); }
    int ShowModal() override;
    /// Fills the controls from the values (done by ShowModal).
    void FillControls();

    /// The engine chosen: the boxes of the other engine are disabled.
    void OnEngineChanged();
    /// "参照(&B)...": the file dialog of the SQLite file.
    void OnBrowseFile();
    /// "接続のテスト(&T)": connects with the values shown and tells the result.
    void OnTestConnection();
    /// OK: a missing SQLite file is offered to be created; then the database must answer
    /// (otherwise its message is shown). True (members set) when the dialog is to close.
    bool Accept();

    [[nodiscard]] wxChoice* GetEngineList() const { return m_engine; }
    [[nodiscard]] wxTextCtrl* GetFileBox() const { return m_file; }
    [[nodiscard]] wxTextCtrl* GetServerBox() const { return m_server; }
    [[nodiscard]] wxTextCtrl* GetPortBox() const { return m_port; }
    [[nodiscard]] wxTextCtrl* GetDatabaseBox() const { return m_database; }
    [[nodiscard]] wxTextCtrl* GetUserBox() const { return m_user; }
    [[nodiscard]] wxTextCtrl* GetPasswordBox() const { return m_password; }
    [[nodiscard]] wxChoice* GetSslModeList() const { return m_sslMode; }
    [[nodiscard]] wxTextCtrl* GetSslRootCertBox() const { return m_sslRootCert; }
    [[nodiscard]] wxButton* GetTestButton() const { return m_test; }

    DbConnectionSpec m_connection;
    std::string m_strPassword;

private:
    /// The connection and password the boxes hold; false after a message when one is missing
    /// or cannot be held in CP932.
    bool ReadControls(DbConnectionSpec& connection, std::string& password);

    bool m_bPasswordUnknown = false;
    wxChoice* m_engine = nullptr;
    wxTextCtrl* m_file = nullptr;
    wxButton* m_browse = nullptr;
    wxTextCtrl* m_server = nullptr;
    wxTextCtrl* m_port = nullptr;
    wxTextCtrl* m_database = nullptr;
    wxTextCtrl* m_user = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxChoice* m_sslMode = nullptr;
    wxTextCtrl* m_sslRootCert = nullptr;
    wxButton* m_test = nullptr;
};

}  // namespace kx
