// A teaching-material database set up in a test as the DB settings dialog sets it up: the
// connection and the DB folder in the application's settings, the password in its secret
// store. For tests of the DB save and open, GUI tests included.
//
//     ScratchFolder folder;                        // or any folder of the test's own
//     ConfigureTestStore(app, secrets, folder.path, DbKind::Sqlite);
//     ... run the DB commands ...
//     DbSession session = DbSettings(app, secrets).OpenConnection();  // look at the rows
//
// DbKind::Postgresql takes the private server that db_pg_test_server.sh starts around the
// test program (register the test through that script; under .ci/run a missing server fails
// the run there, elsewhere PostgresTestServer() is empty and the test should skip).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "database/db_connection.h"

namespace kx {

class CKXAuthorApp;
class SecretStore;

namespace db_test {

/// The PostgreSQL server of this run and its password.
struct PostgresServer {
    DbConnectionSpec spec;
    std::string password;
};

/// The roles of the run's server, kept as a team's store is: the administrator made the tables
/// and owns them; each author may only read and write their rows, the first through a group
/// role of the team, the other through rights given to it by name.
enum class PostgresRole { Author, OtherAuthor, Administrator };

/// The server that db_pg_test_server.sh started for this run (KX_TEST_PG_HOST, KX_TEST_PG_PORT,
/// and the user and password of role: KX_TEST_PG_USER and KX_TEST_PG_PASSWORD for the author,
/// KX_TEST_PG_OTHER_... and KX_TEST_PG_ADMIN_... for the others), reached through its socket, or
/// nullopt when the run has none.
[[nodiscard]] std::optional<PostgresServer> PostgresTestServer(PostgresRole role = PostgresRole::Author);

/// A connection to the store that app's settings name as the one who keeps its tables: the
/// administrator on the run's PostgreSQL server (the settings' user otherwise), for a test that
/// changes the tables themselves (a trigger, a constraint).
[[nodiscard]] DbSession AdministratorSession(CKXAuthorApp& app, SecretStore& secrets);

/// Sets app's "DB" settings to a database with empty tables, folder as the DB folder and
/// transactions on, as the DB settings dialog stores them: Sqlite makes the file "kx.db" in
/// folder (replacing one left there); Postgresql takes the run's server as role (the author
/// unless told), whose tables its administrator empties, and whose table of the save counts the
/// administrator makes again as the program makes it, for every author (std::runtime_error when
/// the run has no server). Returns the connection stored.
DbConnectionSpec ConfigureTestStore(CKXAuthorApp& app, SecretStore& secrets, const std::filesystem::path& folder,
                                    DbKind kind, PostgresRole role = PostgresRole::Author);

/// The run's PostgreSQL server as its administrator leaves it for a test: the tables there, no
/// test constraint on them, no rows, and the table of the save counts made anew by the program's
/// own making (MakeSaveCountTable) as the administrator. std::runtime_error without a server.
void ResetPostgresTestStore();

/// The value of a query that gives one number (e.g. "SELECT COUNT(*) FROM kyouzaiinfo"), run
/// on the connection that app's settings name.
[[nodiscard]] long long QueryNumber(CKXAuthorApp& app, SecretStore& secrets, const std::string& sql);

}  // namespace db_test
}  // namespace kx
