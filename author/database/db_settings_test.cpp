// The DB and P2P settings: what is stored where, the rules of the dialogs' controls and the
// checks that send the author to the settings.
#include "database/db_settings.h"

#include <gtest/gtest.h>

#include "database/db_material_tables.h"
#include "database/db_schema.h"
#include "database/db_test_store.h"
#include "database/db_test_support.h"
#include "database/db_texts.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The application over settings and passwords in memory.
struct App {
    // The application is built from the three members above it, so it has to stay the last one:
    // members are constructed in order of declaration and destroyed in reverse.
    MemoryProfile profile;
    MemorySecretStore secrets;
    RecordingDocumentHost host;
    CKXAuthorApp app{profile, host, secrets};

    std::vector<std::string> Messages() const { return db_test::ShownMessages(host); }
};

TEST(DbSettings, ThePasswordGoesToTheSecretStoreAndTheRestToTheProfile) {
    App a;
    DbSettings settings(a.app, a.secrets);
    // No port is set, and none appears in the connection text expected below.
    const DbConnectionSpec server{.kind = DbKind::Postgresql, .server = "db", .database = "kx", .user = "author"};
    // The password holds the quote character of the connection text and the folder a space, so
    // both have to come through storing and reading unaltered.
    ASSERT_TRUE(settings.Save(server, "s3cret'pw", "/srv/kx db", true));

    EXPECT_EQ(a.profile.GetString("DB", "Connection", ""), "postgresql://host='db' dbname='kx' user='author'");
    EXPECT_EQ(a.profile.GetString("DB", "Path", ""), "/srv/kx db");
    EXPECT_EQ(a.profile.GetString("DB", "Transaction", ""), "1");
    EXPECT_FALSE(a.profile.HasValue("DB", "Password"));
    EXPECT_EQ(settings.GetPassword(), "s3cret'pw");
    EXPECT_EQ(settings.GetConnection(), server);
    EXPECT_EQ(a.app.GetDBConnectionString().find("s3cret"), std::string::npos);

    // Switches the same settings to an SQLite file. The empty password read afterwards follows
    // from the kind of connection, not from a cleared store, because Save does not touch the store
    // for a file.
    ASSERT_TRUE(settings.Save({.kind = DbKind::Sqlite, .database = "/a.db"}, "", "C:\\Temp\\", false));
    EXPECT_EQ(a.profile.GetString("DB", "Transaction", ""), "0");
    EXPECT_EQ(a.profile.GetString("DB", "Path", ""), "C:\\Temp\\");  // exactly as given
    EXPECT_EQ(settings.GetPassword(), "");
}

TEST(DbSettings, ARefusingSecretStoreIsReportedAndTheOtherValuesStay) {
    App a;
    // From here on the store refuses to write and to read, which covers both Save and GetPassword.
    a.secrets.SetFailure("store locked");
    DbSettings settings(a.app, a.secrets);
    EXPECT_FALSE(settings.Save({.kind = DbKind::Postgresql, .server = "db", .database = "kx"}, "pw", "/f", true));
    // An assertion that ends the test, since the next line indexes the list.
    ASSERT_EQ(a.Messages().size(), 1u);
    EXPECT_EQ(a.Messages()[0].find("pw"), std::string::npos);
    // The profile was written before the store refused. The user was left empty and is absent from
    // the text.
    EXPECT_EQ(a.profile.GetString("DB", "Connection", ""), "postgresql://host='db' dbname='kx'");
    // A password that cannot be read is unknown, neither empty nor a password: told again, and
    // nothing connects with it.
    EXPECT_EQ(settings.GetPassword(), std::nullopt);
    // Counted before CanReadPassword runs, because that call reads the password again and would
    // report the failure once more.
    ASSERT_EQ(a.Messages().size(), 2u);
    EXPECT_NE(a.Messages()[1].find("store locked"), std::string::npos);
    EXPECT_FALSE(settings.CanReadPassword());
    try {
        // The text of the exception tells the two possible failures apart: a connection attempt
        // would have thrown something other than DB_PASSWORD_NOT_READ. The cast discards a
        // nodiscard result.
        static_cast<void>(settings.OpenConnection());
        ADD_FAILURE() << "connected without the password";
    } catch (const DbError& error) {
        EXPECT_EQ(std::string(error.what()), DB_PASSWORD_NOT_READ);
    }
}

TEST(DbSettings, AnOperationWhosePasswordCannotBeReadStopsBeforeItConnects) {
    App a;
    // A server login on a port where nothing listens: a connection tried would be refused.
    a.profile.WriteString("DB", "Connection", "postgresql://host='127.0.0.1' port='1' dbname='kx' user='author'");
    a.secrets.SetFailure("store locked");
    // Goes through a real operation on the tables instead of DbSettings itself: the caller gets
    // false and no exception.
    CDbMaterialTables tables(a.app, a.secrets);
    std::vector<std::string> codes, names;
    EXPECT_FALSE(tables.ReadCategories(codes, names));
    // The store's reason alone, no failed connection.
    ASSERT_EQ(a.Messages().size(), 1u);
    EXPECT_NE(a.Messages()[0].find("store locked"), std::string::npos);
    EXPECT_EQ(a.Messages()[0].find(DB_CONNECT_FAILED), std::string::npos);
}

TEST(DbSettings, AnSqliteFileNeverAsksTheSecretStore) {
    App a;
    // Each use of the store would now fail and show a message, so the silence checked below shows
    // that it was left alone.
    a.secrets.SetFailure("no secret store");
    DbSettings settings(a.app, a.secrets);
    // The two passwords stand for the two ways Save deals with a server login, clearing and
    // storing; for a file neither may be reached.
    for (const char* password : {"", "pw"}) {
        SCOPED_TRACE(password);
        EXPECT_TRUE(settings.Save({.kind = DbKind::Sqlite, .database = "/a.db"}, password, "/f", true));
        EXPECT_TRUE(a.Messages().empty());
        EXPECT_EQ(a.profile.GetString("DB", "Connection", ""), "sqlite3://db='/a.db'");
        EXPECT_EQ(settings.GetPassword(), "");
        EXPECT_TRUE(a.Messages().empty());
    }
}

TEST(DbSettings, OpenConnectionReachesTheDatabaseTheSettingsName) {
    App a;
    // Nothing is stored yet, so GetConnection gives nullopt and the opening throws before any
    // database is involved.
    EXPECT_THROW(static_cast<void>(DbSettings(a.app, a.secrets).OpenConnection()), DbError);
    // A password inside the connection text makes the whole text unacceptable, which ends in the
    // same exception type as an unset connection.
    a.profile.WriteString("DB", "Connection", "sqlite3://db='/a.db' password='x'");  // not accepted
    EXPECT_THROW(static_cast<void>(DbSettings(a.app, a.secrets).OpenConnection()), DbError);

    db_test::ScratchFolder scratch;
    const DbConnectionSpec spec = db_test::ConfigureTestStore(a.app, a.secrets, scratch.path, DbKind::Sqlite);
    EXPECT_EQ(DbSettings(a.app, a.secrets).GetConnection(), spec);
    EXPECT_EQ(a.profile.GetString("DB", "Path", ""), PathText(scratch.path));
    // A count of 0 instead of an exception shows that the session reached a database that has the
    // table and that the table is empty.
    EXPECT_EQ(db_test::QueryNumber(a.app, a.secrets, "SELECT COUNT(*) FROM kyouzaiinfo"), 0);
}

TEST(DbSettings, TryingAConnectionTellsWhatTheDatabaseSaid) {
    db_test::ScratchFolder scratch;
    const std::string store = PathText(scratch.path / "kx.db");
    CreateSqliteDatabase(store);
    const std::string bare = PathText(scratch.path / "bare.db");
    DbSession::OpenSqliteFile(scratch.path / "bare.db").Close();  // a database without the tables
    // The temporary stream is destroyed at the end of the statement, so the text is on disk before
    // the file is opened as a database.
    std::ofstream(scratch.path / "text.db") << "not a database at all";

    struct Case {
        std::string file;
        bool ok;
        std::string startsWith;
        std::string holds;
    };
    // The missing file and the text file fail while opening; the bare database opens and fails at
    // the first count, which is why its message names subjectinfo. The empty string in the first
    // row is found in any message, so that row checks no detail.
    const Case cases[] = {
        {store, true, DB_CONNECTION_TEST_OK, ""},
        {PathText(scratch.path / "missing.db"), false, DB_CONNECT_FAILED, DB_FILE_MISSING},
        {PathText(scratch.path / "text.db"), false, DB_CONNECT_FAILED, DB_FILE_NOT_DATABASE},
        {bare, false, DB_TABLES_UNREADABLE, "subjectinfo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const DbConnectionTrial trial = TryDbConnection({.kind = DbKind::Sqlite, .database = c.file}, "");
        EXPECT_EQ(trial.ok, c.ok);
        EXPECT_TRUE(trial.message.starts_with(c.startsWith)) << trial.message;
        EXPECT_NE(trial.message.find(c.holds), std::string::npos) << trial.message;
    }
}

TEST(DbSettings, UnsetConnectionOrFolderSendTheAuthorToTheSettings) {
    App a;
    EXPECT_FALSE(CheckDbConnectionSetting(a.app));
    EXPECT_FALSE(CheckDbFolderSetting(a.app));
    // Compares the whole list: one message from each check, in the order of the calls, and nothing
    // besides.
    EXPECT_EQ(a.Messages(),
              (std::vector<std::string>{
                  Cp932Literal(u8"DB 教材管理情報の接続先が設定できていません。\n[設定]-[DB 教材の情報] で設定してください。"),
                  Cp932Literal(u8"DB 教材管理情報の保存先が設定できていません。\n[設定]-[DB 教材の情報] で設定してください。")}));
    EXPECT_EQ(a.profile.GetString("DB", "Transaction", ""), "1");  // the default was written back

    a.profile.WriteString("DB", "Connection", "sqlite3://db='/a.db'");
    a.profile.WriteString("DB", "Path", "/srv");
    // Drops the two warnings recorded above so that the empty list expected below speaks for the
    // next two checks alone.
    a.host.calls.clear();
    EXPECT_TRUE(CheckDbConnectionSetting(a.app));
    EXPECT_TRUE(CheckDbFolderSetting(a.app));
    EXPECT_TRUE(a.Messages().empty());
}

TEST(P2PSettings, FolderEndsWithASlashAndAnEmptyPasswordReadsAsTheDefault) {
    App a;
    // Nothing is stored yet, so these are the defaults.
    P2PSettingsValues values = ReadP2PSettings(a.app);
    EXPECT_EQ(values.user, "KXAUser");
    EXPECT_EQ(values.password, "ZELQ4N");
    EXPECT_EQ(values.engine, 0);

    // As chosen or typed, as stored, as read back.
    const std::string table = Cp932Literal(u8"/srv/表");  // ends in the byte of a backslash
    const struct {
        std::string chosen, stored;
    } folders[] = {{"/srv/p2p", "/srv/p2p/"}, {"/srv/p2p/", "/srv/p2p/"}, {table, table + "/"}, {"", ""}};
    // The empty folder has to stay empty: with a slash added it would name the root folder.
    for (const auto& f : folders) {
        SCOPED_TRACE(f.chosen);
        values = {.computer = "mgr", .user = "u", .password = "", .folder = f.chosen, .engine = 1};
        ASSERT_TRUE(SaveP2PSettings(a.app, values));
        // The fallback "?" tells a value that was never written from one stored as empty.
        EXPECT_EQ(a.profile.GetString("P2P", "Default Folder", "?"), f.stored);
        EXPECT_EQ(ReadP2PSettings(a.app).folder, f.stored);
    }
    // A folder stored with a backslash after it by an earlier version reads as the folder.
    a.profile.WriteString("P2P", "Default Folder", "/srv/p2p\\");
    // The clean-up happens on reading, without a save in between, and both ways of reading the
    // folder have to agree.
    EXPECT_EQ(ReadP2PSettings(a.app).folder, "/srv/p2p/");
    EXPECT_EQ(a.app.GetP2PDefaultFolder(), "/srv/p2p/");

    // Engine 1 differs from the default 0 seen at the start, so reading 1 back shows that it was
    // stored. The password is given but empty, which is not the same as nullopt: it is handed on
    // for storing and then reads as the default.
    values = {.computer = "mgr", .user = "u", .password = "", .folder = "/srv/p2p", .engine = 1};
    ASSERT_TRUE(SaveP2PSettings(a.app, values));
    const P2PSettingsValues read = ReadP2PSettings(a.app);
    EXPECT_EQ(read.password, "ZELQ4N");
    EXPECT_EQ(read.engine, 1);
    // The password was written with the same call as the profile values, yet it must not show up
    // in the profile.
    EXPECT_FALSE(a.profile.HasValue("P2P", "Password"));

    // A password that is not empty takes the place of the default, and an empty folder overwrites
    // the one stored before.
    values.password = "other";
    values.folder = "";
    ASSERT_TRUE(SaveP2PSettings(a.app, values));
    EXPECT_EQ(ReadP2PSettings(a.app).password, "other");
    EXPECT_EQ(a.profile.GetString("P2P", "Default Folder", "?"), "");
}

TEST(P2PSettings, OkNeedsComputerAndUser) {
    struct Case {
        const char* computer;
        const char* user;
        bool enabled;
    };
    // Blanks alone count as nothing in either field, while a leading blank before real text does
    // no harm, as the last row shows.
    const Case cases[] = {{"mgr", "u", true}, {"", "u", false}, {"  ", "u", false}, {"mgr", " ", false}, {" m", " u", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.computer) + "/" + c.user);
        EXPECT_EQ(IsP2POkEnabled(c.computer, c.user), c.enabled);
    }
}

TEST(SettingsFolders, FolderTestsOfBothDialogsAndTheDbOk) {
    db_test::ScratchFolder scratch;
    const std::string folder = PathText(scratch.path);
    const std::string shortcut = folder + "/linked";
    std::filesystem::create_directory(scratch.path / "linked");
    // A .lnk file inside is what makes the folder count as bound to a shortcut; its content plays
    // no part here.
    std::ofstream(scratch.path / "linked" / "target.lnk") << "x";
    const std::string missing = folder + "/missing";
    // "表" ends in the byte of '\': one separator after it is not two.
    std::filesystem::create_directory(scratch.path / u8"教材表");
    const std::string doubleByte = PathText(scratch.path / u8"教材表");

    struct Case {
        std::string text;
        FolderState db;
        FolderState p2p;
    };
    // The rows with two backslashes expect DoubleBackslash, so the existence test, which runs
    // first, has to accept the folder in that spelling. With one backslash after the two-byte
    // character the text ends in two 0x5C bytes, but the first of them belongs to the character,
    // hence Usable.
    const Case cases[] = {
        {folder, FolderState::Usable, FolderState::Usable},
        {folder + "\\\\", FolderState::DoubleBackslash, FolderState::DoubleBackslash},
        {missing, FolderState::Missing, FolderState::Missing},
        {doubleByte + "\\", FolderState::Usable, FolderState::Usable},
        {doubleByte + "\\\\", FolderState::DoubleBackslash, FolderState::DoubleBackslash},
        {shortcut, FolderState::Shortcut, FolderState::Shortcut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CheckDbFolderText(c.text), c.db);
        EXPECT_EQ(CheckP2PFolderText(c.text), c.p2p);
    }

    struct OkCase {
        std::string connection;
        std::string folder;
        DbSettingsOk expected;
    };
    // The first row pairs a good folder with no connection, and the others vary the folder under a
    // connection that is set. The connection only has to be non-empty here; whether it can be
    // opened is not asked.
    const OkCase okCases[] = {
        {"", folder, DbSettingsOk::NoConnection},
        {"sqlite3://db='/a.db'", "", DbSettingsOk::NoFolder},
        {"sqlite3://db='/a.db'", shortcut, DbSettingsOk::Shortcut},
        {"sqlite3://db='/a.db'", missing, DbSettingsOk::AskForce},
        {"sqlite3://db='/a.db'", folder + "\\\\", DbSettingsOk::AskForce},
        {"sqlite3://db='/a.db'", folder, DbSettingsOk::Accept},
    };
    for (const OkCase& c : okCases) {
        SCOPED_TRACE(c.connection + " | " + c.folder);
        EXPECT_EQ(CheckDbSettingsOk(c.connection, c.folder), c.expected);
    }
}

// The examples have to close the message: a line break or further text after the last one would
// fail ends_with.
TEST(SettingsTexts, ShortcutMessagesEndWithTheirExamples) {
    EXPECT_TRUE(
                DB_SHORTCUT_FOLDER_MESSAGE.ends_with(Cp932Literal(u8"例3. C:\\Common Folder\\KXA DB Kyouzai")));
    EXPECT_TRUE(P2P_SHORTCUT_FOLDER_MESSAGE.ends_with(Cp932Literal(u8"例2. F:\\P2P\n例3. C:\\P2P")));
    EXPECT_TRUE(P2P_SHORTCUT_FOLDER_MESSAGE.starts_with(
        Cp932Literal(u8"ショートカットに関連付けられているフォルダは指定できません。\nUNC 形式またはフルパスで指定してください。\n\n例1. ")));
}

}  // namespace
}  // namespace kx
