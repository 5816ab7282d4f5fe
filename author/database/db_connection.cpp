#include "database/db_connection.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include <soci/soci.h>
#include <soci/postgresql/soci-postgresql.h>
#include <soci/sqlite3/soci-sqlite3.h>
#include <sqlite3.h>

#include "database/db_error.h"
#include "database/db_texts.h"
#include "database/db_tls_probe.h"
#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace {

constexpr std::string_view kSqlitePrefix = "sqlite3://";
constexpr std::string_view kPostgresPrefix = "postgresql://";
/// A PostgreSQL server that does not answer is given up after this many seconds.
constexpr std::string_view kConnectTimeoutSeconds = "10";
/// The first key of the program's advisory locks on a PostgreSQL server ("KX"), the second
/// being the key that DbSession::BeginExclusive is given.
constexpr int kAdvisoryLockSpace = 0x4B58;

void SetSqliteBusyWait(soci::session& sql, int milliseconds) {
    sql << "PRAGMA busy_timeout = " + std::to_string(milliseconds);
}

/// Gives an SQLite connection back its wait for another program's commit when it goes, however
/// the statements before end.
class SqliteBusyWaitRestored {
public:
    explicit SqliteBusyWaitRestored(soci::session& sql) : sql_(sql) {}
    ~SqliteBusyWaitRestored() {
        try {
            SetSqliteBusyWait(sql_, kDbBusyWaitMilliseconds);
        } catch (const std::exception&) {
            // A connection that takes no statement any more fails its next one on its own.
        }
    }
    SqliteBusyWaitRestored(const SqliteBusyWaitRestored&) = delete;
    SqliteBusyWaitRestored& operator=(const SqliteBusyWaitRestored&) = delete;

private:
    soci::session& sql_;
};

/// key='value' with backslash and single quote escaped, as libpq reads it (and we read back).
std::string Quoted(std::string_view key, std::string_view value) {
    std::string out(key);
    out += "='";
    for (char c : value) {
        if (c == '\\' || c == '\'') out += '\\';
        out += c;
    }
    out += '\'';
    return out;
}

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// The key=value pairs after the kind's prefix; nullopt when a value's quote is not closed.
std::optional<std::vector<std::pair<std::string, std::string>>> SplitPairs(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t at = 0;
    while (true) {
        while (at < text.size() && text[at] == ' ') ++at;
        if (at == text.size()) return pairs;
        const std::size_t equals = text.find('=', at);
        if (equals == std::string_view::npos) return std::nullopt;
        std::string key(text.substr(at, equals - at));
        std::string value;
        at = equals + 1;
        if (at < text.size() && text[at] == '\'') {
            ++at;
            bool closed = false;
            while (at < text.size()) {
                char c = text[at++];
                if (c == '\'') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    if (at == text.size()) return std::nullopt;
                    c = text[at++];
                }
                value += c;
            }
            if (!closed) return std::nullopt;
        } else {
            const std::size_t end = std::min(text.find(' ', at), text.size());
            value = text.substr(at, end - at);
            at = end;
        }
        pairs.emplace_back(std::move(key), std::move(value));
    }
}

/// The keys of a server connection and the fields that hold their values, in stored order.
template <class Spec>
auto ServerValues(Spec& spec) {
    using Field = decltype(&spec.server);
    return std::array<std::pair<std::string_view, Field>, 6>{{{"host", &spec.server},
                                                              {"port", &spec.port},
                                                              {"dbname", &spec.database},
                                                              {"user", &spec.user},
                                                              {"sslmode", &spec.sslMode},
                                                              {"sslrootcert", &spec.sslRootCert}}};
}

bool IsThisComputer(std::string_view host) {
    if (host.empty() || host.starts_with('/')) return true;  // the local socket
    std::string lower(host);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "localhost" || lower == "127.0.0.1" || lower == "::1";
}

/// The libpq connection text of spec with the password; every value quoted. The mode is
/// EffectiveSslMode's and the certificate file is a native path.
std::string PostgresConnectText(const DbConnectionSpec& spec, std::string_view password) {
    DbConnectionSpec values = spec;
    values.sslMode = EffectiveSslMode(spec);
    if (!spec.sslRootCert.empty()) values.sslRootCert = PathText(NativePath(spec.sslRootCert));
    std::string text = Quoted("connect_timeout", kConnectTimeoutSeconds);
    for (const auto& [key, value] : ServerValues(values)) {
        if (!value->empty()) text += " " + Quoted(key, ToUtf8(*value));
    }
    if (!password.empty()) text += " " + Quoted("password", ToUtf8(password));
    return text;
}

/// What the author is told when the server could not be reached with the encryption asked.
std::string TlsRefusal(const DbConnectionSpec& spec, const std::string& mode, const std::string& reason) {
    std::string text = DB_TLS_REFUSED;
    text.replace(text.rfind("%s"), 2, mode);  // the server's name may hold "%s" itself
    text.replace(text.find("%s"), 2, spec.server);
    if (spec.sslMode.empty()) text += DB_TLS_REQUIRED_FOR_SERVER;
    return text + DB_TLS_HOW_TO_CHANGE + "\n\n" + ToCp932(reason);
}

}  // namespace

std::string EffectiveSslMode(const DbConnectionSpec& spec) {
    if (!spec.sslMode.empty()) return spec.sslMode;
    return IsThisComputer(spec.server) ? std::string() : std::string("verify-full");
}

bool SslModeRequiresEncryption(std::string_view mode) {
    return mode == "require" || mode == "verify-ca" || mode == "verify-full";
}

std::string MakeDbConnectionString(const DbConnectionSpec& spec) {
    if (spec.kind == DbKind::Sqlite) return std::string(kSqlitePrefix) + Quoted("db", spec.database);
    std::string text(kPostgresPrefix);
    bool first = true;
    for (const auto& [key, value] : ServerValues(spec)) {
        if (value->empty()) continue;
        if (!first) text += ' ';
        text += Quoted(key, *value);
        first = false;
    }
    return text;
}

std::optional<DbConnectionSpec> ParseDbConnectionString(std::string_view text) {
    DbConnectionSpec spec;
    std::string_view rest;
    if (text.starts_with(kSqlitePrefix)) {
        spec.kind = DbKind::Sqlite;
        rest = text.substr(kSqlitePrefix.size());
    } else if (text.starts_with(kPostgresPrefix)) {
        spec.kind = DbKind::Postgresql;
        rest = text.substr(kPostgresPrefix.size());
    } else {
        return std::nullopt;
    }
    const auto pairs = SplitPairs(rest);
    if (!pairs) return std::nullopt;
    for (const auto& [key, value] : *pairs) {
        std::string* field = nullptr;
        if (spec.kind == DbKind::Sqlite) {
            if (key == "db") field = &spec.database;
        } else {
            for (const auto& [name, server] : ServerValues(spec)) {
                if (key == name) field = server;
            }
        }
        if (field == nullptr) return std::nullopt;  // a password has no place here either
        *field = value;
    }
    if (!AllDigits(spec.port)) return std::nullopt;
    if (!spec.sslMode.empty() && std::find(std::begin(kDbSslModes), std::end(kDbSslModes), spec.sslMode) ==
                                     std::end(kDbSslModes)) {
        return std::nullopt;  // a misspelt mode must not fall back to a plain connection
    }
    if (spec.kind == DbKind::Sqlite && spec.database.empty()) return std::nullopt;
    return spec;
}

bool LooksLikeSqliteFile(const std::filesystem::path& file) {
    static constexpr std::array<char, 16> kHeader = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                                     'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::array<char, 16> head{};
    in.read(head.data(), head.size());
    if (in.gcount() == 0) return true;
    return in.gcount() == static_cast<std::streamsize>(head.size()) && head == kHeader;
}

DbSession::DbSession(std::unique_ptr<soci::session> session) : m_session(std::move(session)) {}
DbSession::DbSession(DbSession&&) noexcept = default;
DbSession& DbSession::operator=(DbSession&&) noexcept = default;
DbSession::~DbSession() = default;

void DbSession::BeginExclusive(int key, int waitSeconds, const DbLockPause& pause) {
    soci::session& sql = *m_session;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::max(waitSeconds, 0));
    // False once the wait is over; else the time between two tries has passed.
    const auto waitForNextTry = [&] {
        if (std::chrono::steady_clock::now() >= end) return false;
        if (pause) {
            pause(kDbLockTryMilliseconds);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(kDbLockTryMilliseconds));
        }
        return true;
    };
    if (sql.get_backend_name() == "sqlite3") {
        // The write lock is taken at the begin, so that two writers never both read first and
        // then find the other's lock (which SQLite refuses without waiting). Each try gives up at
        // once while another program holds the lock: the program waits between the tries, not
        // inside SQLite.
        SetSqliteBusyWait(sql, 0);
        const SqliteBusyWaitRestored restored(sql);
        for (;;) {
            try {
                sql << "BEGIN IMMEDIATE";
                return;
            } catch (const soci::sqlite3_soci_error& error) {
                if ((error.result() & 0xFF) != SQLITE_BUSY || !waitForNextTry()) throw;
            }
        }
    }
    sql.begin();
    // Each statement sees what was committed before it, whatever the server's default: the
    // statements after a wait for the lock see the commit of the transaction waited for, which
    // a snapshot taken at the first try would not.
    sql << "SET TRANSACTION ISOLATION LEVEL READ COMMITTED";
    for (;;) {
        int locked = 0;
        sql << "SELECT CASE WHEN pg_try_advisory_xact_lock(:space, :key) THEN 1 ELSE 0 END", soci::into(locked),
            soci::use(kAdvisoryLockSpace), soci::use(key);
        if (locked == 1) return;
        if (!waitForNextTry()) throw DbError(DB_LOCK_WAIT_OVER);
    }
}

void DbSession::Close() {
    if (m_session) m_session->close();
}

DbSession DbSession::OpenSqliteFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    // SOCI reads the file name between double quotes, which it cannot hold.
    if (name.empty() || name.find('"') != std::string::npos) throw DbError(DB_BAD_CONNECTION_STRING);
    DbSession session(std::make_unique<soci::session>(*soci::factory_sqlite3(), "db=\"" + name + "\""));
    // Another program's commit holds the database for a moment: a statement waits for it.
    SetSqliteBusyWait(session.Sql(), kDbBusyWaitMilliseconds);
    return session;
}

DbSession DbSession::Open(const DbConnectionSpec& spec, std::string_view password) {
    if (spec.kind == DbKind::Postgresql) {
        try {
            return DbSession(std::make_unique<soci::session>(*soci::factory_postgresql(),
                                                             PostgresConnectText(spec, password)));
        } catch (const soci::soci_error& error) {
            // Whether the encryption was the obstacle is asked of the server again, without the
            // password: the client library tells the step that failed only in its own words.
            const std::string mode = EffectiveSslMode(spec);
            if (!SslModeRequiresEncryption(mode) || !RefusedAtEncryption(PostgresConnectText(spec, {}))) throw;
            throw DbError(TlsRefusal(spec, mode, error.get_error_message()));
        }
    }
    const std::filesystem::path file = NativePath(spec.database);
    std::error_code error;
    if (file.empty() || !std::filesystem::is_regular_file(file, error)) {
        throw DbError(DB_FILE_MISSING + spec.database);  // never create a database by mistake
    }
    if (!LooksLikeSqliteFile(file)) throw DbError(DB_FILE_NOT_DATABASE + spec.database);
    return OpenSqliteFile(file);
}

}  // namespace kx
