// The stored connection, the shipped schema in a new database, refused files and the detail
// text of failures.
#include "database/db_connection.h"

#include <gtest/gtest.h>

#include <chrono>

#include <fstream>
#include <thread>

#include "database/db_error.h"
#include "database/db_plain_server.h"
#include "database/db_schema.h"
#include "database/db_test_support.h"
#include "database/db_texts.h"
#include "text/cp932.h"
#include "text/hex_dump.h"

namespace kx {
namespace {

using db_test::DbFixture;
using db_test::ScratchFolder;

// Each case is written and parsed again, so the pair must undo each other's work. Quoting and
// unquoting go byte by byte over the CP932 text: a quote in a path is stored as backslash and
// quote, a backslash as two, and a blank needs no escape because it lies inside the quotes.
TEST(DbConnectionString, StoredFormsReadBackAsTheSameConnection) {
    const DbConnectionSpec cases[] = {
        {.kind = DbKind::Sqlite, .database = "/srv/kx/materials.db"},
        {.kind = DbKind::Sqlite, .database = Cp932Literal(u8"/home/作者/教材 DB/it's \\ here.db")},
        {.kind = DbKind::Postgresql, .server = "db.example", .port = "5432", .database = "kx", .user = "KXAUser"},
        {.kind = DbKind::Postgresql, .database = "kx"},
        {.kind = DbKind::Postgresql, .server = "h", .database = "a b' c", .user = Cp932Literal(u8"作者")},
        {.kind = DbKind::Postgresql, .server = "db.example", .database = "kx", .sslMode = "verify-ca",
         .sslRootCert = Cp932Literal(u8"/home/作者/it's ca.crt")},
        {.kind = DbKind::Postgresql, .server = "db.example", .database = "kx", .sslMode = "disable"},
    };
    for (const DbConnectionSpec& spec : cases) {
        const std::string text = MakeDbConnectionString(spec);
        SCOPED_TRACE(text);
        // The parser's optional is compared with the whole spec, so a refusal fails here just as a
        // changed field does, and a new field of DbConnectionSpec is covered by its defaulted
        // comparison.
        EXPECT_EQ(ParseDbConnectionString(text), spec);
    }
    // The empty port leaves neither its key nor a second blank behind; the keys keep the fixed
    // order of ServerValues.
    EXPECT_EQ(MakeDbConnectionString({.kind = DbKind::Postgresql, .server = "h", .database = "kx", .user = "u"}),
              "postgresql://host='h' dbname='kx' user='u'");
    EXPECT_EQ(ParseDbConnectionString("postgresql://host='h' dbname='kx' sslmode='verify-full' sslrootcert='/etc/ca.crt'"),
              (DbConnectionSpec{.kind = DbKind::Postgresql, .server = "h", .database = "kx",
                                .sslMode = "verify-full", .sslRootCert = "/etc/ca.crt"}));
    EXPECT_EQ(MakeDbConnectionString({.kind = DbKind::Sqlite, .database = "/a/it's.db"}), "sqlite3://db='/a/it\\'s.db'");
}

TEST(DbConnectionString, AnythingElseIsRefused) {
    const char* cases[] = {
        "",
        "Provider=SQLOLEDB.1;Data Source=server",    // an old initialization string
        "odbc://DSN=kx",                             // a backend outside the list
        "mysql://db=kx",
        "sqlite3://",                                // no file
        "sqlite3://db='/a.db' vfs='unix'",           // a key SQLite is not given here
        "postgresql://dbname='kx' password='x'",     // the password lives in the secret store
        "postgresql://dbname='kx' port='54a'",
        "postgresql://dbname='kx",                   // quote not closed
        "postgresql://dbname='kx\\",
        "postgresql://dbname",
        "postgresql://dbname='kx' sslmode='verify_full'",  // a misspelt mode is no plain connection
        "postgresql://dbname='kx' sslmode='VERIFY-FULL'",
        "sqlite3://db='/a.db' sslmode='require'",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseDbConnectionString(text).has_value());
    }
}

TEST(DbConnectionString, AServerOtherThanThisComputerIsReachedOnlyWithACheckedCertificate) {
    struct Case {
        const char* server;
        const char* mode;
        const char* effective;
    };
    const Case cases[] = {
        {"", "", ""},  // the local socket: the client library's default
        {"/run/postgresql", "", ""},
        {"localhost", "", ""},
        {"LocalHost", "", ""},
        {"127.0.0.1", "", ""},
        {"::1", "", ""},
        {"db.example", "", "verify-full"},
        {"127.0.0.2", "", "verify-full"},
        {"192.168.0.10", "", "verify-full"},
        {"localhost.example", "", "verify-full"},
        {"db.example", "disable", "disable"},  // the author's choice stands
        {"db.example", "require", "require"},
        {"localhost", "verify-full", "verify-full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.server) + " " + c.mode);
        const DbConnectionSpec spec{.kind = DbKind::Postgresql, .server = c.server, .database = "kx", .sslMode = c.mode};
        EXPECT_EQ(EffectiveSslMode(spec), c.effective);
    }
    // Runs over the list itself, so a mode added to kDbSslModes has to fit this rule or fail here:
    // require, verify-ca and verify-full refuse a plain connection; prefer, allow and disable do
    // not.
    for (std::string_view mode : kDbSslModes) {
        EXPECT_EQ(SslModeRequiresEncryption(mode), mode == "require" || mode.starts_with("verify-")) << mode;
    }
}

// No mode is set in the spec, so this rests on the server's address not being one that
// IsThisComputer accepts; only then does Open choose verify-full. When the connection fails, Open
// tries the server once more without the password to learn whether encryption was the obstacle,
// and turns the failure into a DbError.
TEST(DbSession, APlainServerElsewhereIsRefusedBeforeThePasswordLeaves) {
    // A server that offers no encryption and asks for the password in the clear.
    db_test::PlainPostgresServer server;
    ASSERT_TRUE(server.Listening());
    const std::string password = "S3cret-plain'pass";
    const DbConnectionSpec spec{.kind = DbKind::Postgresql, .server = server.Address(), .port = server.Port(),
                                .database = "kx", .user = "author"};
    std::string told;
    try {
        DbSession session = DbSession::Open(spec, password);
        ADD_FAILURE() << "connected to a plain server";
    } catch (const std::exception& error) {
        told = FormatDbError(DescribeDbError(error, password, "PostgreSQL"));
    }
    const std::string received = server.Received();
    EXPECT_EQ(received.find(password), std::string::npos);
    // The text holds two places to fill, the server first and the mode second. Filling them from
    // the front works here because the address holds no "%s"; TlsRefusal fills the last one first,
    // as a server name from the settings might.
    std::string refusal = DB_TLS_REFUSED;
    refusal.replace(refusal.find("%s"), 2, server.Address());
    refusal.replace(refusal.find("%s"), 2, "verify-full");
    // The sentence about the server requiring encryption is added only when the spec left the mode
    // empty, so finding it also shows that the mode was the program's choice.
    EXPECT_NE(told.find(refusal + DB_TLS_REQUIRED_FOR_SERVER + DB_TLS_HOW_TO_CHANGE), std::string::npos) << ToUtf8(told);
    EXPECT_NE(told.find("server does not support SSL"), std::string::npos) << told;

    // The author may allow a plain connection: then the client library goes on to the login.
    DbConnectionSpec plain = spec;
    // "prefer" does not require encryption, so Open passes the client library's exception on
    // unchanged. The login still fails, but only after the password has been sent, which is what
    // the next check looks for.
    plain.sslMode = "prefer";
    EXPECT_ANY_THROW(DbSession::Open(plain, "other-pass"));
    EXPECT_NE(server.Received().find("other-pass"), std::string::npos);
}

TEST(DbSchema, ANewDatabaseHoldsBothTablesAndAnExistingFileIsNeverTouched) {
    ScratchFolder scratch;
    const std::string path = PathText(scratch.path / Cp932Literal(u8"教材.db"));
    // The file name above is CP932 text; on disk it is UTF-8.
    const std::filesystem::path native = NativePath(path);
    CreateSqliteDatabase(path);
    ASSERT_TRUE(std::filesystem::is_regular_file(native));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path), {}), 1);  // no temporary left

    // Opened directly through SOCI, without DbSession, so that the file is judged by its contents
    // alone.
    soci::session sql("sqlite3", "db=\"" + native.string() + "\"");
    int tables = 0;
    sql << "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name IN ('subjectinfo','kyouzaiinfo')",
        soci::into(tables);
    EXPECT_EQ(tables, 2);
    EXPECT_EQ(DbSchemaStatements().size(), 2u);

    // This row marks the file: had the second creation replaced or emptied it, the count at the
    // end would not be 1.
    sql << "INSERT INTO subjectinfo (id,type,code,name) VALUES (1,1,7,'kept')";
    try {
        CreateSqliteDatabase(path);
        ADD_FAILURE() << "an existing file was accepted";
    } catch (const DbError& error) {
        EXPECT_EQ(std::string(error.what()), DB_FILE_EXISTS + path);
    }
    int rows = 0;
    sql << "SELECT COUNT(*) FROM subjectinfo", soci::into(rows);
    EXPECT_EQ(rows, 1);
}

TEST(DbSession, ExclusiveTransactionsOfTwoConnectionsTakeTurnsAndAWaitEnds) {
    ScratchFolder scratch;
    const std::filesystem::path file = scratch.path / "kx.db";
    CreateSqliteDatabase(PathText(file));
    DbSession first = DbSession::OpenSqliteFile(file);
    DbSession second = DbSession::OpenSqliteFile(file);
    first.BeginExclusive(1);
    first.Sql() << "INSERT INTO subjectinfo (id,type,code,name) VALUES (1,1,1,'first')";
    // SQLite's lock is the whole database's: a second writer of any key waits, then gives up.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_ANY_THROW(second.BeginExclusive(2, 1));
    // The deadline is set before the first try, and the refusal is passed on only by a try that
    // ends after it. The wait is therefore about a full second, and 900 ms leaves some slack.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    // Readers go on meanwhile, and see nothing uncommitted.
    int rows = -1;
    second.Sql() << "SELECT COUNT(*) FROM subjectinfo", soci::into(rows);
    EXPECT_EQ(rows, 0);
    // BeginExclusive started this transaction with a plain BEGIN IMMEDIATE statement; SOCI's
    // commit ends it all the same and releases the write lock.
    first.Sql().commit();
    // Its turn once the first has committed: it reads what the first left.
    second.BeginExclusive(1, 1);
    second.Sql() << "SELECT COUNT(*) FROM subjectinfo", soci::into(rows);
    EXPECT_EQ(rows, 1);
    second.Sql().rollback();
}

int SqliteBusyWait(DbSession& session) {
    int milliseconds = -1;
    session.Sql() << "PRAGMA busy_timeout", soci::into(milliseconds);
    return milliseconds;
}

TEST(DbSession, AWaitForTheSqliteLockPausesBetweenTriesAndEveryWayOutLeavesTheBusyWait) {
    ScratchFolder scratch;
    const std::filesystem::path file = scratch.path / "kx.db";
    CreateSqliteDatabase(PathText(file));
    DbSession first = DbSession::OpenSqliteFile(file);
    DbSession second = DbSession::OpenSqliteFile(file);
    first.BeginExclusive(1);
    int pauses = 0;
    // When a pause is given, BeginExclusive does not sleep itself, so this one has to; otherwise
    // the tries would follow each other without a break until the deadline.
    const DbLockPause count = [&](int milliseconds) {
        EXPECT_EQ(milliseconds, kDbLockTryMilliseconds);
        ++pauses;
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    };
    // Held all the wait: the program's pauses fill it, then the database's refusal.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(second.BeginExclusive(2, 1, count), soci::soci_error);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // One second at 50 ms a pause gives at most about 20, and 5 allows for a slow machine. If
    // SQLite did the waiting, its 2000 ms would outlast the whole second in the first try and no
    // pause would run.
    EXPECT_GE(pauses, 5);
    // The refusal left BeginExclusive as an exception, so the wait was restored by the guard's
    // destructor. The same check below covers the normal return and the error that is no lock.
    EXPECT_EQ(SqliteBusyWait(second), kDbBusyWaitMilliseconds);
    // The other program commits during the third pause: the next try takes the lock.
    pauses = 0;
    // The pause runs on the calling thread, so it can commit on the other connection. Tries one to
    // three fail, each followed by a pause; the commit in the third pause lets the fourth try
    // succeed.
    second.BeginExclusive(1, 5, [&](int) {
        if (++pauses == 3) first.Sql().commit();
    });
    EXPECT_EQ(pauses, 3);
    EXPECT_EQ(SqliteBusyWait(second), kDbBusyWaitMilliseconds);
    // Refused for another reason than a lock: no wait at all.
    pauses = 0;
    // The connection is still inside the transaction begun above, and SQLite refuses a BEGIN
    // within another with a general error, not with busy. That is thrown at once, before the pause
    // is reached.
    EXPECT_THROW(second.BeginExclusive(2, 1, count), soci::soci_error);
    EXPECT_EQ(pauses, 0);
    EXPECT_EQ(SqliteBusyWait(second), kDbBusyWaitMilliseconds);
    second.Sql().rollback();
}

TEST(DbSession, MissingAndForeignFilesAreRefusedBeforeSqliteOpensThem) {
    ScratchFolder scratch;
    const std::filesystem::path text = scratch.path / "notes.db";
    std::ofstream(text) << "These are not the tables you are looking for.\n";
    const std::filesystem::path shortFile = scratch.path / "short.db";
    // Six bytes that agree with the start of the header are still refused: a file that is not
    // empty must supply all 16.
    std::ofstream(shortFile) << "SQLite";
    struct Case {
        std::filesystem::path file;
        std::string expected;
    };
    const Case cases[] = {
        {scratch.path / "missing.db", DB_FILE_MISSING},
        {text, DB_FILE_NOT_DATABASE},
        {shortFile, DB_FILE_NOT_DATABASE},
        {scratch.path, DB_FILE_MISSING},  // a folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        try {
            static_cast<void>(DbSession::Open({.kind = DbKind::Sqlite, .database = PathText(c.file)}, ""));
            ADD_FAILURE() << "opened";
        } catch (const DbError& error) {
            EXPECT_EQ(std::string(error.what()), c.expected + PathText(c.file));
        }
        // A journal beside the file would show that SQLite had opened it and begun to write.
        EXPECT_FALSE(std::filesystem::exists(c.file.string() + "-journal"));
    }
    EXPECT_FALSE(std::filesystem::exists(scratch.path / "missing.db"));  // nothing was created
}

TEST(DbErrorText, DetailTextHasItsFiveLinesAndNeverThePassword) {
    // The code is printed as eight hexadecimal digits: 26 is 1 * 16 + 10, hence 0000001a.
    const DbErrorInfo info{.code = 26, .meaning = "file is not a database", .source = "SQLite", .description = "d"};
    EXPECT_EQ(FormatDbError(info), Cp932Literal(u8"詳細情報\n") +
                                       "Code = 0000001a\nCode meaning = file is not a database\n"
                                       "Source = SQLite\nDescription = d\n");

    const std::string password = Cp932Literal(u8"秘密pw");
    // The password is handed over in CP932 while the message holds it in UTF-8, so masking has to
    // look for the converted form, and for both occurrences.
    const DbErrorInfo masked =
        DescribeDbError(std::runtime_error("auth failed for '" + ToUtf8(password) + "' and " + ToUtf8(password)), password);
    EXPECT_EQ(masked.description, "auth failed for '********' and ********");
    EXPECT_EQ(masked.source, "KXAuthor");
    // A failure of the program's own has no code to tell.
    EXPECT_EQ(masked.meaning, "");
    // Without a code, both the code line and the meaning line are left out instead of being
    // printed empty.
    EXPECT_EQ(FormatDbError(masked), Cp932Literal(u8"詳細情報\n") +
                                         "Source = KXAuthor\nDescription = auth failed for '********' and ********\n");
}

TEST_F(DbFixture, SqliteErrorsCarryTheirCodeAndMeaning) {
    try {
        Sql() << "SELECT x FROM nowhere";
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        const DbErrorInfo info = DescribeDbError(error, "");
        EXPECT_EQ(info.code, 1u);  // SQLITE_ERROR
        EXPECT_EQ(info.meaning, "SQL logic error");
        EXPECT_EQ(info.source, "SQLite");
        EXPECT_NE(info.description.find("no such table: nowhere"), std::string::npos) << info.description;
    }
}

TEST(DbTexts, MessagesAreCp932) {
    // Comparing the bytes in hexadecimal keeps the check independent of how this source file is
    // encoded, and a failure shows exactly which byte differs.
    EXPECT_EQ(HexDump(DB_CATEGORY_CODE_TAKEN),
              "8E 77 92 E8 82 B5 82 BD 95 AA 97 DE 83 52 81 5B 83 68 82 CD 8A F9 82 C9 93 6F 98 5E 82 B3 82 EA 82 C4 82 A2 82 DC 82 B7 81 42");
    EXPECT_EQ(HexDump(DB_CONNECT_FAILED), "83 66 81 5B 83 5E 83 78 81 5B 83 58 82 C9 90 DA 91 B1 82 C5 82 AB 82 DC 82 B9 82 F1 81 42 0A 0A");
}

}  // namespace
}  // namespace kx
