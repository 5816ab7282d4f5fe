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

std::optional<PostgresServer> PostgresTestServer() {
    const char* host = std::getenv("KX_TEST_PG_HOST");
    const char* user = std::getenv("KX_TEST_PG_USER");
    const char* password = std::getenv("KX_TEST_PG_PASSWORD");
    const char* port = std::getenv("KX_TEST_PG_PORT");
    if (host == nullptr || user == nullptr || password == nullptr) return std::nullopt;
    return PostgresServer{{.kind = DbKind::Postgresql, .server = host, .port = port == nullptr ? "" : port,
                           .database = "postgres", .user = user},
                          password};
}

DbConnectionSpec ConfigureTestStore(CKXAuthorApp& app, SecretStore& secrets, const std::filesystem::path& folder,
                                    DbKind kind) {
    DbConnectionSpec spec;
    std::string password;
    if (kind == DbKind::Postgresql) {
        const std::optional<PostgresServer> server = PostgresTestServer();
        if (!server) throw std::runtime_error("no PostgreSQL server for this run (db_pg_test_server.sh)");
        spec = server->spec;
        password = server->password;
        DbSession session = DbSession::Open(spec, password);
        CreateDbSchema(session);
        session.Sql() << "DELETE FROM subjectinfo";
        session.Sql() << "DELETE FROM kyouzaiinfo";
        if (HasSaveCountTable(session)) session.Sql() << "DELETE FROM kxsavecount";
    } else {
        const std::filesystem::path file = folder / "kx.db";
        std::filesystem::remove(file);
        CreateSqliteDatabase(PathText(file));
        spec = {.kind = DbKind::Sqlite, .database = PathText(file)};
    }
    if (!DbSettings(app, secrets).Save(spec, password, PathText(folder), true)) {
        throw std::runtime_error("the secret store refused the database password");
    }
    return spec;
}

long long QueryNumber(CKXAuthorApp& app, SecretStore& secrets, const std::string& sql) {
    DbSession session = DbSettings(app, secrets).OpenConnection();
    long long value = 0;
    session.Sql() << sql, soci::into(value);
    return value;
}

}  // namespace kx::db_test
