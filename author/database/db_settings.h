// The DB and P2P settings: what their dialogs store on OK, the rules of their controls, and the
// checks that send the author to them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "database/db_connection.h"

namespace kx {

class CKXAuthorApp;
class SecretStore;

/// The "DB" settings beyond the application's getters: the connection as its parts and its
/// password, which lives in the secret store ("KXAuthor", "DB", "Password") and never in the
/// profile, a log or a message. "DB"/"Connection" holds the connection without the password.
/// secrets is the application's own store.
class DbSettings {
public:
    DbSettings(CKXAuthorApp& app, SecretStore& secrets);

    /// The stored connection; nullopt when none is set or it is not one the program accepts.
    [[nodiscard]] std::optional<DbConnectionSpec> GetConnection();
    /// The password of the server login the settings name; empty when none is kept or the
    /// connection is no server login (the store is then not asked). Nullopt, after a message
    /// with the store's reason, when the store could not be read (CKXAuthorApp::ReadPassword):
    /// the password is unknown, and nothing may connect with it, show it or store it back.
    [[nodiscard]] std::optional<std::string> GetPassword();
    /// Whether GetPassword can read the password (the reason told when not); the password read
    /// is wiped. A command that connects asks it before it asks or writes anything.
    [[nodiscard]] bool CanReadPassword();
    /// Opens the connection the settings name with password: the database every operation on
    /// the tables works on. Throws DbError when no connection the program accepts is set, else
    /// what DbSession::Open throws.
    [[nodiscard]] DbSession OpenConnection(std::string_view password);
    /// The same with the password from the secret store; DbError(DB_PASSWORD_NOT_READ), after
    /// the store's reason was told, when it cannot be read.
    [[nodiscard]] DbSession OpenConnection();
    /// What the DB settings dialog stores on OK: "Connection" (without the password), "Path"
    /// exactly as given, "Transaction" "1" or "0", and for a server login the password in the
    /// secret store (an empty one removes it; an SQLite file leaves the store alone). False,
    /// after a message with the reason, when the secret store refused the password; the profile
    /// values are written all the same.
    bool Save(const DbConnectionSpec& connection, std::string_view password, std::string_view folder,
              bool useTransaction);
    /// The three profile values alone, the connection as its stored text; the password stays.
    void SaveValues(std::string_view connection, std::string_view folder, bool useTransaction);

private:
    CKXAuthorApp& m_app;
    SecretStore& m_secrets;
};

/// What trying a connection gave: whether it answered, and the text for the author.
struct DbConnectionTrial {
    bool ok = false;
    /// DB_CONNECTION_TEST_OK; or the failure text with the detail text of the database's own
    /// message, every occurrence of the password masked.
    std::string message;
};
/// Opens the database of spec with password and reads both tables, as "test connection" does.
[[nodiscard]] DbConnectionTrial TryDbConnection(const DbConnectionSpec& spec, std::string_view password);

/// True when "DB"/"Connection" is set; else a warning that sends the author to the settings.
bool CheckDbConnectionSetting(CKXAuthorApp& app);
/// True when "DB"/"Path" is set; else a warning that sends the author to the settings.
bool CheckDbFolderSetting(CKXAuthorApp& app);

/// The values the P2P settings dialog edits; the password in clear, nullopt when it is unknown
/// (it could not be read) and, to store, when the stored password stays as it is.
struct P2PSettingsValues {
    std::string computer;
    std::string user;
    std::optional<std::string> password;
    std::string folder;
    int engine = 0;
};
/// The five P2P values as the dialog opens on them (defaults written back when missing).
[[nodiscard]] P2PSettingsValues ReadP2PSettings(CKXAuthorApp& app);
/// What the P2P settings dialog stores on OK: the folder ends with '/' when it is not empty;
/// the password (when given) goes to the secret store. False when the store refused it.
bool SaveP2PSettings(CKXAuthorApp& app, const P2PSettingsValues& values);

/// OK of the P2P dialog is enabled when computer and user, leading blanks removed, are set.
[[nodiscard]] bool IsP2POkEnabled(std::string_view computer, std::string_view user);

/// The state of a folder typed into the DB or P2P dialog.
enum class FolderState {
    Usable,           ///< exists and may be taken; the new-folder button is enabled
    Missing,          ///< does not exist
    Shortcut,         ///< a folder bound to a shortcut: refused with its message
    DoubleBackslash,  ///< ends with two backslashes
};
/// The test of the DB folder edit (a double backslash counts beyond two characters).
[[nodiscard]] FolderState CheckDbFolderText(std::string_view folder);
/// The test of the P2P folder edit (a double backslash counts beyond one character).
[[nodiscard]] FolderState CheckP2PFolderText(std::string_view folder);

/// The outcome of OK in the DB settings dialog, in the order of its tests.
enum class DbSettingsOk {
    Accept,        ///< the values may be stored
    NoConnection,  ///< DB_DIALOG_NO_CONNECTION; focus on the connection button
    NoFolder,      ///< DB_DIALOG_NO_FOLDER; focus on the folder
    Shortcut,      ///< DB_SHORTCUT_FOLDER_MESSAGE; focus on the folder
    AskForce,      ///< ask DB_DIALOG_FORCE_FOLDER (Yes/No, No default); Yes stores
};
[[nodiscard]] DbSettingsOk CheckDbSettingsOk(std::string_view connection, std::string_view folder);

}  // namespace kx
