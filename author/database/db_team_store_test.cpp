// The DB save and open on a PostgreSQL store kept as a team's is: its administrator made the
// tables, and each author's role may only read and write their rows. However the program's own
// table of the save counts stands there (made by the program for every author, made by an older
// build for its maker alone, or missing with no author allowed to make it), every author opens
// and saves, a save of one author is seen by the other's next save, and the server logs no
// refused statement; nor does the administrator's change of that table while an author works
// count as a save. Against the private server of the run (skipped without one).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "database/db_material_test_support.h"
#include "database/db_material_texts.h"
#include "database/db_settings.h"
#include "database/db_test_store.h"
#include "docfile/db_page_test_support.h"
#include "path/path_codec.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using db_test::PostgresRole;
using testing::Author;

/// The author's DB settings: the run's server as role, folder as the DB folder.
void UseRole(Author& author, PostgresRole role, const fs::path& folder) {
    const std::optional<db_test::PostgresServer> server = db_test::PostgresTestServer(role);
    ASSERT_TRUE(server.has_value());
    ASSERT_TRUE(DbSettings(author.t.app, author.t.app.Secrets()).Save(server->spec, server->password, PathText(folder), true));
}

/// The server's log from offset on: its error lines.
std::vector<std::string> ServerErrorsSince(std::streamoff offset) {
    std::ifstream log(std::getenv("KX_TEST_PG_LOG"), std::ios::binary);
    log.seekg(offset);
    std::vector<std::string> errors;
    for (std::string line; std::getline(log, line);) {
        if (line.find("ERROR:") != std::string::npos) errors.push_back(line);
    }
    return errors;
}

std::streamoff ServerLogSize() {
    std::error_code error;
    const auto size = fs::file_size(std::getenv("KX_TEST_PG_LOG"), error);
    return error ? 0 : static_cast<std::streamoff>(size);
}

std::vector<std::string> Questions(const Author& author) {
    std::vector<std::string> texts;
    for (const auto& call : author.t.host.calls) {
        if (call.kind == RecordingDocumentHost::CallKind::Ask) texts.push_back(call.text);
    }
    return texts;
}

std::string SavedElsewhereQuestion(const std::string& code, const std::string& materialName) {
    std::vector<char> text(MSG_DB_SAVED_ELSEWHERE.size() + code.size() + materialName.size() + 1);
    std::snprintf(text.data(), text.size(), MSG_DB_SAVED_ELSEWHERE.c_str(), code.c_str(), materialName.c_str());
    return text.data();
}

/// Two authors of the run's team store, the first of the author's role, the second of the other
/// author's, over a DB folder of their own; the first has saved a new material of code 1 ("A"),
/// the second opened it.
struct TwoAuthors {
    testing::ScratchFolder scratch;
    fs::path folder = NativePath(scratch.Text() + "db");
    Author first, second;

    /// The store set up afresh; made runs as its administrator before the first author saves.
    void Begin(const std::function<void()>& made = {}) {
        fs::create_directories(folder);
        db_test::ConfigureTestStore(first.t.app, first.t.app.Secrets(), folder, DbKind::Postgresql);
        ASSERT_NO_FATAL_FAILURE(UseRole(second, PostgresRole::OtherAuthor, folder));
        if (made) made();
    }
    void FirstSavesANewMaterial() {
        testing::MakeTwoQuestionMaterial(first.t);
        first.t.doc.m_items.front().Name = "A";
        first.dialogs.newCode = "1";
        first.t.host.askAnswers = {AskAnswer::No};
        first.t.doc.OnSaveAsDbMaterial();
        ASSERT_EQ(first.t.doc.m_bDbSaveDone, 1) << first.LastMessage();
    }
    void SecondOpensIt() {
        second.dialogs.openCode = "1";
        second.t.doc.OnNewDocument();
        second.t.doc.OnOpenDbMaterial();
        ASSERT_EQ(second.t.app.m_bDbMaterial, 1) << second.LastMessage();
        EXPECT_EQ(second.Messages(), std::vector<std::string>{});
    }
    /// Runs statement as the store's administrator.
    void AsAdministrator(const std::string& statement) {
        DbSession session = db_test::AdministratorSession(first.t.app, first.t.app.Secrets());
        session.Sql() << statement;
    }
};

/// author's material renamed name and saved into its own category again, the questions answered
/// in turn.
void SaveAgain(Author& author, const char* name, std::vector<AskAnswer> answers) {
    author.t.doc.m_items.front().Name = name;
    author.t.doc.SetModifiedFlag(true);
    author.t.doc.m_bDbSaveDone = 0;
    author.t.host.calls.clear();
    author.t.host.askAnswers.assign(answers.begin(), answers.end());
    author.t.doc.OnSaveAsDbMaterial();
}

/// How the table of the save counts stands when the authors begin.
enum class CountTable { MadeByTheProgram, MadeForItsMakerAlone, MissingAndNotToBeMade };

TEST(TeamPostgresqlStore, AuthorsOfTwoRolesOpenAndSaveAndSeeEachOthersSavesWhateverTheCountTable) {
    if (!db_test::PostgresTestServer() || std::getenv("KX_TEST_PG_LOG") == nullptr) {
        GTEST_SKIP() << "no PostgreSQL server for this run";
    }
    struct Case {
        const char* what;
        CountTable table;
    };
    const Case cases[] = {
        {"the table made by the program, as the administrator", CountTable::MadeByTheProgram},
        {"the table made by an older build, for its maker alone", CountTable::MadeForItsMakerAlone},
        {"no table, and no author may make one", CountTable::MissingAndNotToBeMade},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoAuthors team;
        ASSERT_NO_FATAL_FAILURE(team.Begin([&] {
            if (c.table == CountTable::MadeByTheProgram) return;
            team.AsAdministrator("DROP TABLE kxsavecount");
            if (c.table == CountTable::MadeForItsMakerAlone) {
                team.AsAdministrator("CREATE TABLE kxsavecount (code INTEGER NOT NULL PRIMARY KEY, "
                                     "savecount BIGINT NOT NULL, rowstate TEXT, pagestate TEXT)");
            }
        }));
        const std::streamoff logAt = ServerLogSize();

        // The first author saves a new material; the second opens it, renames it and saves it.
        ASSERT_NO_FATAL_FAILURE(team.FirstSavesANewMaterial());
        ASSERT_NO_FATAL_FAILURE(team.SecondOpensIt());
        SaveAgain(team.second, "B", {AskAnswer::No});
        EXPECT_EQ(team.second.t.doc.m_bDbSaveDone, 1) << team.second.LastMessage();
        EXPECT_EQ(Questions(team.second), std::vector<std::string>{MSG_DB_ASK_CHECK});

        // The first author's next save of the material is asked about the second's save, and
        // いいえ keeps it.
        SaveAgain(team.first, "A2", {AskAnswer::No, AskAnswer::No});
        EXPECT_EQ(team.first.t.doc.m_bDbSaveDone, 0) << team.first.LastMessage();
        EXPECT_EQ(Questions(team.first), (std::vector<std::string>{MSG_DB_ASK_CHECK, SavedElsewhereQuestion("1", "B")}));

        // The second author's next save, of a material unchanged elsewhere since, asks nothing.
        SaveAgain(team.second, "B2", {AskAnswer::No});
        EXPECT_EQ(team.second.t.doc.m_bDbSaveDone, 1) << team.second.LastMessage();
        EXPECT_EQ(Questions(team.second), std::vector<std::string>{MSG_DB_ASK_CHECK});

        EXPECT_EQ(ServerErrorsSince(logAt), std::vector<std::string>{});
        // Both authors' saves were counted where the program made the table.
        long long counted = 0;
        if (c.table != CountTable::MissingAndNotToBeMade) {
            DbSession administrator = db_test::AdministratorSession(team.first.t.app, team.first.t.app.Secrets());
            administrator.Sql() << "SELECT COALESCE(MAX(savecount),0) FROM kxsavecount WHERE code=1",
                soci::into(counted);
        }
        EXPECT_EQ(counted, c.table == CountTable::MadeByTheProgram ? 3 : 0);
    }
}

/// What the administrator does to the table of the save counts while the authors work.
enum class CountChange { Dropped, RightsRevoked, RightsGranted, RowsDeleted };

/// The administrator changes the table of the save counts between an author's open of a material
/// and that author's save, nobody else saving meanwhile: the save asks nothing, nor do the saves
/// after it, whether the state the author had was read beside a count or without one, and whether
/// one stands now; while a save of the other author since is still asked about.
TEST(TeamPostgresqlStore, AnAdministratorsChangeOfTheCountTableIsNoSaveOfAnotherProgram) {
    if (!db_test::PostgresTestServer()) GTEST_SKIP() << "no PostgreSQL server for this run";
    const struct {
        const char* what;
        CountChange change;
    } cases[] = {
        {"the table dropped", CountChange::Dropped},
        {"the authors' rights on it revoked", CountChange::RightsRevoked},
        {"the authors' rights on it given back", CountChange::RightsGranted},
        {"its rows deleted", CountChange::RowsDeleted},
    };
    const std::string authors = "\"kx team\", " + db_test::PostgresTestServer(PostgresRole::OtherAuthor)->spec.user;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TwoAuthors team;
        ASSERT_NO_FATAL_FAILURE(team.Begin());
        ASSERT_NO_FATAL_FAILURE(team.FirstSavesANewMaterial());
        // The rights are given back to an author who opened the material while they were not
        // there: the count that the first save left stands again beside the rows.
        if (c.change == CountChange::RightsGranted) team.AsAdministrator("REVOKE ALL ON kxsavecount FROM " + authors);
        ASSERT_NO_FATAL_FAILURE(team.SecondOpensIt());
        switch (c.change) {
            case CountChange::Dropped: team.AsAdministrator("DROP TABLE kxsavecount"); break;
            case CountChange::RightsRevoked: team.AsAdministrator("REVOKE ALL ON kxsavecount FROM " + authors); break;
            case CountChange::RightsGranted:
                team.AsAdministrator("GRANT SELECT,INSERT,UPDATE ON kxsavecount TO " + authors);
                break;
            case CountChange::RowsDeleted: team.AsAdministrator("DELETE FROM kxsavecount"); break;
        }

        for (const char* name : {"B", "B2"}) {
            SCOPED_TRACE(name);
            SaveAgain(team.second, name, {AskAnswer::No});
            EXPECT_EQ(team.second.t.doc.m_bDbSaveDone, 1) << team.second.LastMessage();
            EXPECT_EQ(Questions(team.second), std::vector<std::string>{MSG_DB_ASK_CHECK});
        }
        // The first author's state is the one its save left before the change: the second's
        // saves since are asked about, and いいえ keeps them.
        SaveAgain(team.first, "A2", {AskAnswer::No, AskAnswer::No});
        EXPECT_EQ(team.first.t.doc.m_bDbSaveDone, 0) << team.first.LastMessage();
        EXPECT_EQ(Questions(team.first), (std::vector<std::string>{MSG_DB_ASK_CHECK, SavedElsewhereQuestion("1", "B2")}));
    }
}

}  // namespace
}  // namespace kx
