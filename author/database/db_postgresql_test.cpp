// The operations on a shared PostgreSQL server: a private server that db_pg_test_server.sh
// starts for the run, reached with a password that lives only in the secret store.
#include "database/db_material_tables.h"

#include <gtest/gtest.h>

#include <chrono>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <soci/soci.h>

#include "database/db_connection.h"
#include "database/db_save_count.h"
#include "database/db_schema.h"
#include "database/db_settings.h"
#include "database/db_test_store.h"
#include "database/db_test_support.h"
#include "database/db_texts.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The server of the run, or a skip when there is none.
class PostgresTables : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so each test can rely on
    // spec, password and the three pages set here.
    void SetUp() override {
        const std::optional<db_test::PostgresServer> server = db_test::PostgresTestServer();
        if (!server) GTEST_SKIP() << "no PostgreSQL server for this run";
        password = server->password;
        spec = db_test::ConfigureTestStore(app, secrets, "/srv/kx", DbKind::Postgresql);
        tables.m_pageFiles = {"p0.kxa", "p1.kxa", "p2.kxa"};
        // One name in CP932 and one with an apostrophe, which would end an SQL literal if the text
        // were pasted into a statement unescaped.
        tables.m_pageNames = {Cp932Literal(u8"教材「表示」"), "it's Q1", "Q2"};
        tables.m_strQuestionScore = "10";
    }
    long long Count(const std::string& sql) { return db_test::QueryNumber(app, secrets, sql); }

    DbConnectionSpec spec;
    std::string password;
    MemoryProfile profile;
    MemorySecretStore secrets;
    RecordingDocumentHost host;
    // Members are built in the order of their declaration: app takes profile, host and secrets,
    // and tables takes app, so these lines must stay below the ones they use.
    CKXAuthorApp app{profile, host, secrets};
    CDbMaterialTables tables{app, secrets};
};

TEST_F(PostgresTables, AMaterialIsRegisteredReadAndDeleted) {
    ASSERT_TRUE(tables.RegisterCategory("12", Cp932Literal(u8"分類 'A'")));
    std::vector<std::string> codes, names;
    ASSERT_TRUE(tables.ReadCategories(codes, names));
    EXPECT_EQ(codes, std::vector<std::string>{"12"});
    EXPECT_EQ(names, std::vector<std::string>{Cp932Literal(u8"分類 'A'")});

    std::vector<DbPageRow> pages;
    ASSERT_TRUE(tables.ReadMaterialPages("12", pages));
    ASSERT_EQ(pages.size(), 3u);
    // The last two numbers of a page's name are the category code and the page's index from 0, so
    // the third page of category 12 ends in 12_2. The extension read back is .htm although the
    // page was given as .kxa.
    EXPECT_EQ(pages[2].fileName, "kxa_rand_1_1_12_2.htm");
    // SetUp's score text "10" is looked for in reserved2 here, and below it has to come back
    // through ReadCategoryScore as the number 10.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM kyouzaiinfo WHERE name = '教材「表示」' AND reserved2 = '10'"), 1);
    int score = 0;
    ASSERT_TRUE(tables.ReadCategoryScore("12", score));
    EXPECT_EQ(score, 10);

    ASSERT_TRUE(tables.DeleteCategory("12"));  // the page files are not there: one report
    EXPECT_EQ(Count("SELECT COUNT(*) FROM kyouzaiinfo"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM subjectinfo"), 0);
    // Three pages lack their files, yet there is one message and the delete still returns true:
    // missing files do not keep the rows from going.
    ASSERT_EQ(db_test::ShownMessages(host).size(), 1u);
    EXPECT_TRUE(db_test::ShownMessages(host)[0].starts_with(DB_DETAIL_DELETE_FAILED));
}

TEST_F(PostgresTables, AFailedRegistrationLeavesNothingBehind) {
    {
        // The inner block closes this session before the registration starts, so the change of the
        // table is not left to a session that is still open.
        DbSession session = db_test::AdministratorSession(app, secrets);
        // The server itself refuses one of the three pages while the others satisfy the
        // constraint, so the failure comes in the middle of the registration's inserts.
        session.Sql() << "ALTER TABLE kyouzaiinfo ADD CONSTRAINT refuse CHECK (indexno <> 2)";
    }
    EXPECT_FALSE(tables.RegisterCategory("5", "material"));
    ASSERT_EQ(db_test::ShownMessages(host).size(), 1u);
    EXPECT_TRUE(db_test::ShownMessages(host)[0].starts_with(DB_MATERIAL_INSERT_FAILED));
    // The category's own row must go together with the page rows, otherwise a category without
    // pages would remain.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM subjectinfo"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM kyouzaiinfo"), 0);
}

TEST_F(PostgresTables, ReplacingACategoryThatFailsPartWayKeepsItsRowsAndPageFiles) {
    db_test::ScratchFolder folder;
    // Points the stored settings at a real scratch folder in place of SetUp's /srv/kx, because
    // this test looks at page files as well as rows.
    ASSERT_TRUE(DbSettings(app, secrets).Save(spec, password, PathText(folder.path), true));
    ASSERT_TRUE(tables.RegisterCategory("6", "other"));
    // The test makes the files itself, under the names the registration left in m_savedPageFiles.
    // Each stream is a temporary, so its file is closed and written at the end of the statement.
    for (const std::string& page : tables.m_savedPageFiles) {
        std::ofstream(folder.path / page) << "page";
        std::ofstream(folder.path / CKXAuthorApp::ChangeExtension(page, ".htm")) << "html";
    }
    {
        // Rows already there are not checked again: only new ones are refused.
        DbSession session = db_test::AdministratorSession(app, secrets);
        session.Sql() << "ALTER TABLE kyouzaiinfo ADD CONSTRAINT refuse CHECK (indexno <> 2) NOT VALID";
    }
    // Four new pages against three old ones, so the row count of 3 expected below cannot come from
    // a complete new set.
    tables.m_pageFiles = {"n0.kxa", "n1.kxa", "n2.kxa", "n3.kxa"};
    tables.m_bUseTransaction = true;
    EXPECT_FALSE(tables.ReplaceCategory("6", "new"));
    ASSERT_EQ(db_test::ShownMessages(host).size(), 1u);
    EXPECT_TRUE(db_test::ShownMessages(host)[0].starts_with(DB_MATERIAL_INSERT_FAILED));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM subjectinfo WHERE code=6 AND name='other'"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM kyouzaiinfo WHERE code=6"), 3);
    // A rollback brings back rows but not deleted files, so the rows that stay are only usable if
    // both files of each old page are still there.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::filesystem::exists(folder.path / ("kxa_rand_1_1_6_" + std::to_string(i) + ".kxa"))) << i;
        EXPECT_TRUE(std::filesystem::exists(folder.path / ("kxa_rand_1_1_6_" + std::to_string(i) + ".htm"))) << i;
    }
}

TEST_F(PostgresTables, ExclusiveTransactionsOfOneCategoryTakeTurnsAndAWaitEnds) {
    DbSession first = DbSession::Open(spec, password);
    DbSession second = DbSession::Open(spec, password);
    // Held until the commit further down; everything the second session does up to then runs
    // beside this open transaction.
    first.BeginExclusive(1);
    // Another category goes on beside it.
    second.BeginExclusive(2, 1);
    second.Sql().rollback();
    // The same one waits, then gives up.
    const auto start = std::chrono::steady_clock::now();
    // The second argument is the longest wait in seconds. The check below asks for 900 ms of that
    // one second, which leaves some slack in the timing but still rules out a refusal without
    // waiting.
    EXPECT_ANY_THROW(second.BeginExclusive(1, 1));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    // The session is rolled back after the failed wait as well, so that it can begin a new
    // transaction at the end of the test.
    second.Sql().rollback();
    first.Sql().commit();
    // Its turn once the first has committed.
    second.BeginExclusive(1, 1);
    second.Sql().rollback();
}

TEST_F(PostgresTables, AWaitForACategorysLockPausesBetweenTriesUntilItIsFreeOrTheWaitIsOver) {
    DbSession first = DbSession::Open(spec, password);
    DbSession second = DbSession::Open(spec, password);
    first.BeginExclusive(1);
    int pauses = 0;
    try {
        // The callback is the pause between two tries and is told how long to make it. It has to
        // sleep itself here, so that the one-second wait takes real time.
        second.BeginExclusive(1, 1, [&](int milliseconds) {
            EXPECT_EQ(milliseconds, kDbLockTryMilliseconds);
            ++pauses;
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        });
        ADD_FAILURE() << "the lock was taken beside the first";
    } catch (const DbError& error) {
        EXPECT_EQ(std::string(error.what()), DB_LOCK_WAIT_OVER);
    }
    // Trying the lock only at the start and at the end of the wait would give far fewer pauses
    // than this.
    EXPECT_GE(pauses, 5);
    second.Sql().rollback();
    // The other program commits during the third pause: the next try takes the lock.
    pauses = 0;
    // Both sessions run on this one thread, so this works only because the waiting happens between
    // tries in the client: a statement blocked in the server would never let the callback commit.
    // Calls one and two do nothing, the third commits, and the next try succeeds, which leaves
    // pauses at 3.
    second.BeginExclusive(1, 5, [&](int) {
        if (++pauses == 3) first.Sql().commit();
    });
    EXPECT_EQ(pauses, 3);
    second.Sql().rollback();
}

TEST_F(PostgresTables, ATransactionThatWaitedForACategorysLockReadsWhatTheOtherCommittedWhateverTheServersDefault) {
    // A server whose transactions see one snapshot throughout: the one of a transaction that
    // waited for the lock would be older than the other's commit.
    struct IsolationSet {
        // A role's default applies to sessions opened afterwards, so first and second are opened
        // below this object. The setting outlives the session that made it; the destructor resets
        // it even when an ASSERT leaves the test early.
        explicit IsolationSet(DbSession session) : session_(std::move(session)) {
            session_.Sql() << "ALTER ROLE CURRENT_USER SET default_transaction_isolation = 'repeatable read'";
        }
        ~IsolationSet() { session_.Sql() << "ALTER ROLE CURRENT_USER RESET default_transaction_isolation"; }
        DbSession session_;
    } isolation(DbSession::Open(spec, password));
    DbSession first = DbSession::Open(spec, password);
    DbSession second = DbSession::Open(spec, password);
    // Made before either transaction begins, so the table itself is there for both and only the
    // row of category 1 depends on the commit.
    ASSERT_TRUE(MakeSaveCountTable(first));
    first.BeginExclusive(1);
    EXPECT_EQ(AdvanceSaveCount(first, 1, "rows", ""), 1);
    int pauses = 0;
    // The second session has already tried for the lock when the first commits. A snapshot taken
    // at that first try would miss the row.
    second.BeginExclusive(1, 5, [&](int) {
        if (++pauses == 1) first.Sql().commit();
    });
    EXPECT_EQ(pauses, 1);
    const std::optional<DbSaveCount> count = ReadSaveCount(second, 1);
    EXPECT_TRUE(count.has_value()) << "the other transaction's commit is not seen";
    // The count goes from 1 to 2, so the second save adds to the first one's committed count
    // instead of starting again at 1.
    EXPECT_EQ(AdvanceSaveCount(second, 1, "rows", ""), 2);
    second.Sql().commit();
}

TEST_F(PostgresTables, AWrongPasswordIsReportedWithoutIt) {
    // The apostrophe is a quoting character in PostgreSQL connection strings, so the password must
    // be escaped for the attempt to get as far as the server's authentication error.
    const std::string wrong = "Wr0ng-pass'word";
    ASSERT_TRUE(DbSettings(app, secrets).Save(spec, wrong, "/srv/kx", true));
    std::vector<std::string> codes, names;
    EXPECT_FALSE(tables.ReadCategories(codes, names));
    const std::vector<std::string> messages = db_test::ShownMessages(host);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with(DB_CONNECT_FAILED));
    EXPECT_NE(messages[0].find("Source = PostgreSQL"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("password authentication failed"), std::string::npos) << messages[0];
    // Only the part before the apostrophe is searched for, so a password that was escaped or cut
    // off at the quote would be found too.
    EXPECT_EQ(messages[0].find("Wr0ng"), std::string::npos);
    EXPECT_EQ(profile.GetString("DB", "Connection", "").find("Wr0ng"), std::string::npos);

    // The connection dialog's test says the same, and answers when the password is right.
    const DbConnectionTrial refused = TryDbConnection(spec, wrong);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message.find("password authentication failed"), std::string::npos) << refused.message;
    EXPECT_EQ(refused.message.find("Wr0ng"), std::string::npos);
    const DbConnectionTrial accepted = TryDbConnection(spec, password);
    EXPECT_TRUE(accepted.ok) << accepted.message;
}

/// The server of the run over TCP at 127.0.0.2 with its certificate authorities, or a skip.
class PostgresTls : public ::testing::Test {
protected:
    void SetUp() override {
        const std::optional<db_test::PostgresServer> server = db_test::PostgresTestServer();
        const char* authority = std::getenv("KX_TEST_PG_CA");
        const char* other = std::getenv("KX_TEST_PG_OTHER_CA");
        // The skip comes before HOME is touched, and all three are needed: the server and both
        // authority files.
        if (!server || authority == nullptr || other == nullptr) GTEST_SKIP() << "no PostgreSQL server for this run";
        password = server->password;
        spec = server->spec;
        spec.server = "127.0.0.2";
        ownAuthority = authority;
        otherAuthority = other;
        // No certificates of the user's own: the client library's default file is missing.
        const char* home = std::getenv("HOME");
        if (home != nullptr) savedHome = home;
        ::setenv("HOME", PathText(emptyHome.path).c_str(), 1);
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp; savedHome is then empty and HOME is left as it
        // was.
        if (!savedHome.empty()) ::setenv("HOME", savedHome.c_str(), 1);
    }

    /// True when a connection with spec is encrypted, as the server sees it.
    bool Encrypted(const DbConnectionSpec& with) {
        DbSession session = DbSession::Open(with, password);
        int ssl = 0;
        // The view has one row for each server process, and pg_backend_pid picks the one serving
        // this very connection. CASE turns the boolean into a number that can be read into an int.
        session.Sql() << "SELECT CASE WHEN ssl THEN 1 ELSE 0 END FROM pg_stat_ssl WHERE pid = pg_backend_pid()",
            soci::into(ssl);
        return ssl == 1;
    }
    /// The refusal text for server with mode, as the author reads it.
    static std::string Refusal(const std::string& server, const std::string& mode) {
        std::string text = DB_TLS_REFUSED;
        // The first replacement uses up the first %s, so the next search finds the one for the
        // mode. The order server, then mode, must match the message text.
        text.replace(text.find("%s"), 2, server);
        text.replace(text.find("%s"), 2, mode);
        return text;
    }

    DbConnectionSpec spec;
    std::string password, ownAuthority, otherAuthority, savedHome;
    db_test::ScratchFolder emptyHome;
};

TEST_F(PostgresTls, AServerElsewhereIsReachedEncryptedWithItsCertificateChecked) {
    spec.sslRootCert = ownAuthority;
    EXPECT_TRUE(Encrypted(spec));
    EXPECT_TRUE(TryDbConnection(spec, password).ok);
    spec.sslMode = "verify-ca";
    EXPECT_TRUE(Encrypted(spec));

    // The author may choose a plain connection, or take this computer by its own name.
    DbConnectionSpec plain = spec;
    plain.sslMode = "disable";
    EXPECT_FALSE(Encrypted(plain));
    DbConnectionSpec local = spec;
    local.server = "127.0.0.1";
    local.sslMode.clear();
    local.sslRootCert.clear();
    EXPECT_TRUE(TryDbConnection(local, password).ok);
    // The run's own spec, without the address that SetUp put in. The optional needs no check here,
    // because SetUp skips the test when there is no server.
    DbConnectionSpec socket = db_test::PostgresTestServer()->spec;
    EXPECT_FALSE(Encrypted(socket));
}

TEST_F(PostgresTls, ACertificateThatDoesNotCheckOutRefusesTheConnectionAndSaysHowToChangeIt) {
    // An empty mode means the author chose none. The refusal must then still name verify-full and
    // add that this server requires it.
    struct Case {
        const char* what;
        std::string mode, rootCert;
        const char* reason;
    };
    const Case cases[] = {
        {"another authority", "", otherAuthority, "certificate verify failed"},
        {"no certificates at all", "", "", "root certificate file"},
        {"the author's strict mode, another authority", "verify-full", otherAuthority, "certificate verify failed"},
        {"the address that the certificate does not name", "verify-full", ownAuthority, "does not match host name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DbConnectionSpec with = spec;
        with.sslMode = c.mode;
        with.sslRootCert = c.rootCert;
        // The certificate names 127.0.0.2 alone.
        if (std::string(c.reason) == "does not match host name") with.server = "127.0.0.1";
        const DbConnectionTrial trial = TryDbConnection(with, password);
        EXPECT_FALSE(trial.ok);
        const std::string& told = trial.message;
        EXPECT_TRUE(told.starts_with(DB_CONNECT_FAILED)) << ToUtf8(told);
        const std::string expected =
            Refusal(with.server, "verify-full") + (c.mode.empty() ? DB_TLS_REQUIRED_FOR_SERVER : std::string()) + DB_TLS_HOW_TO_CHANGE;
        EXPECT_NE(told.find(expected), std::string::npos) << ToUtf8(told);
        EXPECT_NE(told.find(c.reason), std::string::npos) << ToUtf8(told);
        EXPECT_EQ(told.find(password), std::string::npos);
    }
}

TEST_F(PostgresTls, AWrongPasswordOverACheckedConnectionIsNoEncryptionProblem) {
    spec.sslRootCert = ownAuthority;
    // The server asks for the password after the TLS handshake, so a password error shows that the
    // certificate was accepted, and the encryption advice would mislead the author.
    const DbConnectionTrial trial = TryDbConnection(spec, "Wr0ng-" + password);
    EXPECT_FALSE(trial.ok);
    EXPECT_NE(trial.message.find("password authentication failed"), std::string::npos) << trial.message;
    EXPECT_EQ(trial.message.find(Refusal(spec.server, "verify-full")), std::string::npos) << ToUtf8(trial.message);
}

}  // namespace
}  // namespace kx
