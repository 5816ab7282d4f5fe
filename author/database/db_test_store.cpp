/*
 * Gives a test an empty database, either a fresh SQLite file or a PostgreSQL server described by
 * environment variables. ConfigureTestStore comes first: it stores the connection in the settings,
 * from which AdministratorSession and QueryNumber then open theirs. On PostgreSQL the tables are
 * reset as the administrator, while the settings get the role the test asked for.
 */
#include "database/db_test_store.h"

#include <cstdlib>
#include <stdexcept>

#include <soci/soci.h>

#include "database/db_save_count.h"
#include "database/db_schema.h"
#include "database/db_settings.h"
#include "document/kx_author_app.h"
#include "path/path_codec.h"

namespace kx::db_test {

std::optional<PostgresServer> PostgresTestServer(PostgresRole role) {
    // The prefix selects only the user and password; host and port are shared. OtherAuthor reads
    // KX_TEST_PG_OTHER_USER but still KX_TEST_PG_HOST.
    const std::string prefix = role == PostgresRole::Author        ? "KX_TEST_PG_"
                               : role == PostgresRole::OtherAuthor ? "KX_TEST_PG_OTHER_"
                                                                   : "KX_TEST_PG_ADMIN_";
    const char* host = std::getenv("KX_TEST_PG_HOST");
    const char* user = std::getenv((prefix + "USER").c_str());
    const char* password = std::getenv((prefix + "PASSWORD").c_str());
    const char* port = std::getenv("KX_TEST_PG_PORT");
    if (host == nullptr || user == nullptr || password == nullptr) return std::nullopt;
    return PostgresServer{{.kind = DbKind::Postgresql, .server = host, .port = port == nullptr ? "" : port,
                           .database = "postgres", .user = user},
                          password};
}

namespace {

// Turns a missing server into an exception; a test that would rather skip asks PostgresTestServer
// first.
PostgresServer RunServer(PostgresRole role) {
    std::optional<PostgresServer> server = PostgresTestServer(role);
    if (!server) throw std::runtime_error("no PostgreSQL server for this run (db_pg_test_server.sh)");
    return *server;
}

}  // namespace

DbSession AdministratorSession(CKXAuthorApp& app, SecretStore& secrets) {
    const std::optional<DbConnectionSpec> stored = DbSettings(app, secrets).GetConnection();
    // The stored kind decides. SQLite has no separate administrator, so the settings' own
    // connection serves.
    if (stored && stored->kind == DbKind::Postgresql) {
        const PostgresServer administrator = RunServer(PostgresRole::Administrator);
        return DbSession::Open(administrator.spec, administrator.password);
    }
    return DbSettings(app, secrets).OpenConnection();
}

void ResetPostgresTestStore() {
    const PostgresServer administrator = RunServer(PostgresRole::Administrator);
    DbSession session = DbSession::Open(administrator.spec, administrator.password);
    // Comes first, since the ALTER and DELETE statements below fail without their tables.
    CreateDbSchema(session);
    session.Sql() << "ALTER TABLE kyouzaiinfo DROP CONSTRAINT IF EXISTS refuse";
    session.Sql() << "DELETE FROM subjectinfo";
    session.Sql() << "DELETE FROM kyouzaiinfo";
    // Dropped rather than emptied, so that columns or rights changed by an earlier test do not
    // carry over.
    session.Sql() << "DROP TABLE IF EXISTS kxsavecount";
    if (!MakeSaveCountTable(session)) throw std::runtime_error("the administrator could not make kxsavecount");
}

DbConnectionSpec ConfigureTestStore(CKXAuthorApp& app, SecretStore& secrets, const std::filesystem::path& folder,
                                    DbKind kind, PostgresRole role) {
    DbConnectionSpec spec;
    std::string password;
    if (kind == DbKind::Postgresql) {
        const PostgresServer server = RunServer(role);
        spec = server.spec;
        password = server.password;
        ResetPostgresTestStore();
    } else {
        const std::filesystem::path file = folder / "kx.db";
        // A file that is not there is no error here; one that cannot be removed throws.
        std::filesystem::remove(file);
        CreateSqliteDatabase(PathText(file));
        spec = {.kind = DbKind::Sqlite, .database = PathText(file)};
    }
    // For SQLite the password is still empty at this point.
    if (!DbSettings(app, secrets).Save(spec, password, PathText(folder), true)) {
        throw std::runtime_error("the secret store refused the database password");
    }
    return spec;
}

long long QueryNumber(CKXAuthorApp& app, SecretStore& secrets, const std::string& sql) {
    // A session of its own, so the query sees committed rows only.
    DbSession session = DbSettings(app, secrets).OpenConnection();
    long long value = 0;
    session.Sql() << sql, soci::into(value);
    return value;
}

}  // namespace kx::db_test
