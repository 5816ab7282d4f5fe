// Where the teaching-material database lies and how a connection to it is opened.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace soci {
class session;
}

namespace kx {

/// The kinds of database the program connects to: an SQLite file on this computer (the
/// default) or a PostgreSQL server shared by several authors.
enum class DbKind { Sqlite, Postgresql };

/// What the "DB"/"Connection" setting names, without the password (kept in the secret store).
/// CP932 texts.
struct DbConnectionSpec {
    DbKind kind = DbKind::Sqlite;
    std::string server{};  ///< PostgreSQL: host name or address; empty for the local socket
    std::string port{};    ///< PostgreSQL: port number, digits; empty for the default
    std::string database{};  ///< SQLite: the database file; PostgreSQL: the database name
    std::string user{};    ///< PostgreSQL: the user name
    /// PostgreSQL: how the connection is encrypted, one of kDbSslModes; empty for the program's
    /// choice (EffectiveSslMode).
    std::string sslMode{};
    /// PostgreSQL: the file of the certificates that the server's certificate must come from;
    /// empty for the default of the client library (root.crt in ~/.postgresql).
    std::string sslRootCert{};

    bool operator==(const DbConnectionSpec&) const = default;
};

/// The encryption modes of a PostgreSQL connection, the strictest first.
inline constexpr std::string_view kDbSslModes[] = {"verify-full", "verify-ca", "require",
                                                   "prefer",      "allow",     "disable"};
/// The mode a PostgreSQL connection uses: the one spec names; without one, "verify-full" for a
/// server that is not this computer (a host other than empty, a socket folder, "localhost",
/// "127.0.0.1" or "::1"), so that the password never crosses a network in the clear or to a
/// server whose certificate was not checked; else empty (the client library's default).
[[nodiscard]] std::string EffectiveSslMode(const DbConnectionSpec& spec);
/// True for the modes that refuse a connection without encryption.
[[nodiscard]] bool SslModeRequiresEncryption(std::string_view mode);

/// The stored form of a connection: "sqlite3://db='<file>'" or
/// "postgresql://host='..' port='..' dbname='..' user='..' sslmode='..' sslrootcert='..'"
/// (empty values left out). Values are quoted, with backslash and single quote escaped by a
/// backslash.
[[nodiscard]] std::string MakeDbConnectionString(const DbConnectionSpec& spec);
/// The connection of a stored form; nullopt for anything else: an unknown kind, a key the kind
/// does not take (a password among them), a broken quote, a port that is not digits, an
/// sslmode that is none of kDbSslModes.
[[nodiscard]] std::optional<DbConnectionSpec> ParseDbConnectionString(std::string_view text);

/// How long a statement on SQLite waits for another program's lock of the database (its commit)
/// before it fails.
inline constexpr int kDbBusyWaitMilliseconds = 2000;
/// How long DbSession::BeginExclusive waits for another program's exclusive transaction.
inline constexpr int kDbExclusiveWaitSeconds = 30;
/// How long DbSession::BeginExclusive waits between two tries for another program's lock.
inline constexpr int kDbLockTryMilliseconds = 50;

/// What passes between two tries for another program's lock: the program lets its windows paint
/// for milliseconds. Empty: the thread sleeps.
using DbLockPause = std::function<void(int milliseconds)>;

/// One open connection; closed when the object goes.
class DbSession {
public:
    DbSession(DbSession&&) noexcept;
    DbSession& operator=(DbSession&&) noexcept;
    ~DbSession();

    /// Opens the database of spec with password (CP932, PostgreSQL only). An SQLite file must
    /// exist and be a database. Throws DbError for what is refused before the database is
    /// reached, and for a server that could not be reached with the encryption its mode asks
    /// (DB_TLS_REFUSED: what was asked and how to change it, then the client library's reason);
    /// soci::soci_error for what the database refuses.
    [[nodiscard]] static DbSession Open(const DbConnectionSpec& spec, std::string_view password);
    /// Opens (and creates when missing) an SQLite database file, without the checks of Open.
    [[nodiscard]] static DbSession OpenSqliteFile(const std::filesystem::path& file);

    [[nodiscard]] soci::session& Sql() { return *m_session; }
    /// Begins a transaction in which no other connection's BeginExclusive of the same key runs
    /// until this one commits or rolls back: SQLite's write lock of the whole database (BEGIN
    /// IMMEDIATE), PostgreSQL's transaction-scoped advisory lock of key in a transaction whose
    /// statements each see what was committed before them (READ COMMITTED, whatever the server's
    /// default), so that those after a wait see the commit waited for. While another program's
    /// holds the lock it tries again every kDbLockTryMilliseconds, pause running between the
    /// tries, for at most waitSeconds; then throws what the database last said (SQLite) or a
    /// DbError (DB_LOCK_WAIT_OVER), as for anything else the database refuses. An SQLite
    /// connection waits kDbBusyWaitMilliseconds for a lock again afterwards, whatever the outcome.
    void BeginExclusive(int key, int waitSeconds = kDbExclusiveWaitSeconds, const DbLockPause& pause = {});
    /// Ends the connection now (the destructor does the same).
    void Close();

private:
    explicit DbSession(std::unique_ptr<soci::session> session);
    std::unique_ptr<soci::session> m_session;
};

/// True when the first bytes of the file are those of an SQLite database, or the file is
/// empty (which SQLite takes as a database without tables).
[[nodiscard]] bool LooksLikeSqliteFile(const std::filesystem::path& file);

}  // namespace kx
