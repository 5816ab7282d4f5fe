/*
 * Turns the stored settings into an open database session and back: the connection text comes from
 * the application's profile, the password from the secret store for a server login, and the two
 * meet in the call that opens the session. An unreadable password travels as nullopt, distinct
 * from an empty one, and stops the opening. Saving writes the profile first and the secret after
 * it. The free functions try a connection, warn about unset values, convert the P2P values and
 * classify typed folders for the dialogs.
 */
#include "database/db_settings.h"

#include <cstdlib>
#include <exception>
#include <vector>

#include <soci/soci.h>

#include "database/db_error.h"
#include "database/db_texts.h"
#include "document/kx_author_app.h"
#include "path/path_codec.h"
#include "secret/secret_store.h"
#include "secret/secret_wipe.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The names under which the DB password is kept in the secret store.
constexpr std::string_view kSecretProgram = "KXAuthor";
// Section and entry serve the reading in GetPassword as well as the writing in Save; with other
// values here, passwords already stored would no longer be found.
constexpr std::string_view kDbSection = "DB";
constexpr std::string_view kPasswordEntry = "Password";

/// True when the last two characters are backslashes (the trail byte of a two-byte character
/// is never one).
bool EndsWithTwoBackslashes(std::string_view text) {
    // The second search runs on the text without its last character. For a, backslash, backslash,
    // last is 2 and the second search gives 1, and 1 + 1 == 2. For a lone backslash last is 0 and
    // the second search gives npos, whose + 1 wraps to 0 and would match; last > 0 prevents that.
    const std::size_t last = Cp932FindLastOf(text, "\\");
    return last != std::string_view::npos && last + 1 == text.size() && last > 0 &&
           Cp932FindLastOf(text.substr(0, last), "\\") + 1 == last;
}

/// Existence and the shortcut test shared by both dialogs.
FolderState ExistingFolderState(std::string_view folder) {
    if (!CKXAuthorApp::FileExists(folder)) return FolderState::Missing;
    if (CKXAuthorApp::IsFolderShortcut(folder)) return FolderState::Shortcut;
    return FolderState::Usable;
}

std::string_view WithoutLeadingBlanks(std::string_view text) {
    // Text of nothing but blanks becomes an empty view. Otherwise the result points into the
    // caller's text and is valid as long as that is.
    const std::size_t start = text.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

}  // namespace

// Both are held by reference and must outlive this object. Passwords are read through app but
// written directly to secrets, so the two have to lead to the same store.
DbSettings::DbSettings(CKXAuthorApp& app, SecretStore& secrets) : m_app(app), m_secrets(secrets) {}

std::optional<DbConnectionSpec> DbSettings::GetConnection() {
    return ParseDbConnectionString(m_app.GetDBConnectionString());
}

std::optional<std::string> DbSettings::GetPassword() {
    // Only a server login has a password: the secret store is not asked for an SQLite file.
    const std::optional<DbConnectionSpec> spec = GetConnection();
    // An unset or unaccepted connection also gives the empty password, not nullopt, so
    // OpenConnection goes on and reports the bad connection string instead of an unread password.
    if (!spec || spec->kind != DbKind::Postgresql) return std::string();
    return m_app.ReadPassword(kDbSection, kPasswordEntry);
}

bool DbSettings::CanReadPassword() {
    std::optional<std::string> password = GetPassword();
    if (!password) return false;
    WipeSecret(*password);
    return true;
}

DbSession DbSettings::OpenConnection(std::string_view password) {
    const std::optional<DbConnectionSpec> spec = GetConnection();
    if (!spec) throw DbError(DB_BAD_CONNECTION_STRING);
    return DbSession::Open(*spec, password);
}

DbSession DbSettings::OpenConnection() {
    std::optional<std::string> password = GetPassword();
    if (!password) throw DbError(DB_PASSWORD_NOT_READ);
    // Set up after the nullopt test because it needs a password to refer to; it wipes on return
    // and also when the opening throws.
    const SecretWipedAtScopeEnd wipe(*password);
    return OpenConnection(*password);
}

bool DbSettings::Save(const DbConnectionSpec& connection, std::string_view password, std::string_view folder,
                      bool useTransaction) {
    SaveValues(MakeDbConnectionString(connection), folder, useTransaction);
    // An SQLite file has no login: the secret store keeps what it holds and is not touched.
    if (connection.kind != DbKind::Postgresql) return true;
    const bool stored = password.empty() ? m_secrets.Clear(kSecretProgram, kDbSection, kPasswordEntry)
                                         : m_secrets.Store(kSecretProgram, kDbSection, kPasswordEntry, password);
    if (!stored) m_app.Host().ShowMessage(m_secrets.LastError(), MessageIcon::Exclamation);
    return stored;
}

void DbSettings::SaveValues(std::string_view connection, std::string_view folder, bool useTransaction) {
    m_app.WriteProfileStringValue("DB", "Connection", connection);
    m_app.WriteProfileStringValue("DB", "Path", folder);
    m_app.WriteProfileStringValue("DB", "Transaction", useTransaction ? "1" : "0");
}

DbConnectionTrial TryDbConnection(const DbConnectionSpec& spec, std::string_view password) {
    const std::string_view database = spec.kind == DbKind::Postgresql ? "PostgreSQL" : "SQLite";
    // Declared outside the first try block so that opening and reading are caught apart and get
    // different failure texts.
    std::optional<DbSession> session;
    try {
        session.emplace(DbSession::Open(spec, password));
    } catch (const std::exception& error) {
        return {false, DB_CONNECT_FAILED + FormatDbError(DescribeDbError(error, password, database))};
    }
    try {
        int count = 0;
        // The counts themselves are ignored: the queries fail when a table is absent or this login
        // may not read it.
        session->Sql() << "SELECT COUNT(*) FROM subjectinfo", soci::into(count);
        session->Sql() << "SELECT COUNT(*) FROM kyouzaiinfo", soci::into(count);
    } catch (const std::exception& error) {
        return {false, DB_TABLES_UNREADABLE + FormatDbError(DescribeDbError(error, password, database))};
    }
    return {true, DB_CONNECTION_TEST_OK};
}

bool CheckDbConnectionSetting(CKXAuthorApp& app) {
    // Tests for emptiness alone. A text that does not parse passes here and fails later in
    // OpenConnection with DB_BAD_CONNECTION_STRING.
    if (!app.GetDBConnectionString().empty()) return true;
    app.Host().ShowMessage(DB_CONNECTION_NOT_SET, MessageIcon::Exclamation);
    return false;
}

bool CheckDbFolderSetting(CKXAuthorApp& app) {
    std::string folder;
    app.GetDBPath(folder);
    if (!folder.empty()) return true;
    app.Host().ShowMessage(DB_FOLDER_NOT_SET, MessageIcon::Exclamation);
    return false;
}

P2PSettingsValues ReadP2PSettings(CKXAuthorApp& app) {
    std::vector<std::string> values;
    app.GetP2PSettings(values, false);
    // Relies on GetP2PSettings to fill at least five elements. The password is read on its own so
    // that a failed read stays nullopt, and an engine text that is no number gives 0.
    return {.computer = values[0], .user = values[1], .password = app.ReadPassword("P2P", "Password"),
            .folder = values[3], .engine = std::atoi(values[4].c_str())};
}

bool SaveP2PSettings(CKXAuthorApp& app, const P2PSettingsValues& values) {
    const std::string folder = WithFinalSeparator(values.folder);
    app.WriteProfileStringValue("P2P", "Computer", values.computer);
    app.WriteProfileStringValue("P2P", "User", values.user);
    // Without a password nothing is written and the result is true. A refusal is kept in stored
    // while the folder and engine below are still written.
    const bool stored = !values.password || app.WriteProfileStringValue("P2P", "Password", *values.password);
    app.WriteProfileStringValue("P2P", "Default Folder", folder);
    app.WriteProfileIntValue("P2P", "DB Engine", values.engine);
    return stored;
}

bool IsP2POkEnabled(std::string_view computer, std::string_view user) {
    return !WithoutLeadingBlanks(computer).empty() && !WithoutLeadingBlanks(user).empty();
}

FolderState CheckDbFolderText(std::string_view folder) {
    const FolderState state = ExistingFolderState(folder);
    // Existence is tested first, so a missing folder is Missing however it ends. A text of just
    // two backslashes has size 2 and, if usable, stays Usable here, while CheckP2PFolderText calls
    // it DoubleBackslash.
    if (state == FolderState::Usable && folder.size() > 2 && EndsWithTwoBackslashes(folder)) {
        return FolderState::DoubleBackslash;
    }
    return state;
}

FolderState CheckP2PFolderText(std::string_view folder) {
    const FolderState state = ExistingFolderState(folder);
    if (state == FolderState::Usable && folder.size() > 1 && EndsWithTwoBackslashes(folder)) {
        return FolderState::DoubleBackslash;
    }
    return state;
}

DbSettingsOk CheckDbSettingsOk(std::string_view connection, std::string_view folder) {
    if (connection.empty()) return DbSettingsOk::NoConnection;
    if (folder.empty()) return DbSettingsOk::NoFolder;
    const FolderState state = CheckDbFolderText(folder);
    if (state == FolderState::Shortcut) return DbSettingsOk::Shortcut;
    // Missing and DoubleBackslash both end here: the author may insist on them, whereas a shortcut
    // folder was refused above.
    if (state != FolderState::Usable) return DbSettingsOk::AskForce;
    return DbSettingsOk::Accept;
}

}  // namespace kx
