// The DB and P2P settings from the main window's settings menu, under a virtual display and a
// throw-away keyring: an SQLite store set up through the DB settings dialog and its connection
// and new-folder dialogs; a PostgreSQL login whose password lands in the keyring and nowhere in
// the settings file (against the private server of db_pg_test_server.sh, skipped without one
// outside CI); and the P2P settings dialog filling the values the P2P save needs, after which the
// save goes through. The modal dialogs are driven from a hook that acts on each dialog as the
// author would; each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "constants/kx_constants.h"
#include "database/db_settings.h"
#include "database/db_test_store.h"
#include "database/db_texts.h"
#include "path/path_codec.h"
#include "profile/memory_profile.h"
#include "profile/setting_defaults.h"
#include "publish/publish_texts.h"
#include "secret/memory_secret_store.h"
#include "secret/secret_service_store.h"
#include "shell/command_ids.h"
#include "shell/db_connection_dialog_wx.h"
#include "shell/db_settings_dialogs_wx.h"
#include "shell/ftp_dialogs_wx.h"
#include "shell/image_button.h"
#include "shell/main_frame.h"
#include "shell/output_dialogs_wx.h"
#include "shell/quiet_document_host.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::Click;
using testing::IsCommandEnabled;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::RunCommand;
using testing::WaitUntil;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }
std::string Utf8(const wxString& text) { return text.utf8_string(); }
std::string Tip(const wxWindow* window) {
    return window->GetToolTip() != nullptr ? Utf8(window->GetToolTip()->GetTip()) : "";
}

/// Types text into a box as the author does (the box's change handlers run).
void Type(wxTextCtrl* box, const std::string& utf8) { box->SetValue(wxString::FromUTF8(utf8)); }
/// Picks entry index of a drop-down list as the author does.
void Pick(wxChoice* list, int index) {
    list->SetSelection(index);
    wxCommandEvent pick(wxEVT_CHOICE, list->GetId());
    pick.SetInt(index);
    pick.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(pick);
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& text : texts) all += text + "\n";
    return all;
}

std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

/// Answers every modal dialog: message boxes are noted (UTF-8) and answered Yes (or OK), the
/// output confirmation with Yes, folder browsers with Cancel, and the settings dialogs by the
/// test's script for their kind, whose answer closes them.
class ScriptedDialogs : public wxModalDialogHook {
public:
    ScriptedDialogs() { Register(); }
    ~ScriptedDialogs() override { Unregister(); }

    std::vector<std::string> messages;
    std::function<int(CDbSettingsDialog&)> db;
    std::function<int(CDbConnectionDialog&)> connection;
    std::function<int(CNewFolderDialog&)> newFolder;
    std::function<int(CP2PSettingsDialog&)> p2p;
    std::function<int(CFtpSiteDialog&)> site;

    /// The messages noted since the last call.
    std::vector<std::string> Take() { return std::exchange(messages, {}); }

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(Utf8(box->GetMessage()));
            return (box->GetMessageDialogStyle() & wxYES_NO) != 0 ? wxID_YES : wxID_OK;
        }
        if (auto* d = dynamic_cast<CDbSettingsDialog*>(dialog)) return Run(db, *d);
        if (auto* d = dynamic_cast<CDbConnectionDialog*>(dialog)) return Run(connection, *d);
        if (auto* d = dynamic_cast<CNewFolderDialog*>(dialog)) return Run(newFolder, *d);
        if (auto* d = dynamic_cast<CP2PSettingsDialog*>(dialog)) return Run(p2p, *d);
        if (auto* d = dynamic_cast<CFtpSiteDialog*>(dialog)) return Run(site, *d);
        if (dynamic_cast<COutputConfirmDlg*>(dialog) != nullptr) return wxID_YES;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    /// The dialog's ShowModal has filled it: the script acts on it and answers.
    template <class Dialog>
    static int Run(const std::function<int(Dialog&)>& script, Dialog& dialog) {
        return script ? script(dialog) : wxID_CANCEL;
    }
};

class DbSettingsGui : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_STREQ(std::getenv("KX_TEST_KEYRING"), "private") << "run through run_with_keyring.sh";
        testing::MakeProgramFolder(run.program);
    }

    /// The password kept for the DB connection, read from the keyring as the program reads it.
    std::string KeptDbPassword(ObservedApp& app) {
        const std::unique_ptr<SecretStore> secrets = OpenSecretStore();
        return DbSettings(*app.GetAppState(), *secrets).GetPassword().value_or("(not read)");
    }

    /// The DB settings dialog's script: the connection dialog, then folder, then OK.
    void ChooseConnectionWithFolder(const fs::path& folder) {
        dialogs.db = [folder](CDbSettingsDialog& d) {
            Click(*d.GetDataSourceButton());
            Type(d.GetFolderBox(), PathText(folder));
            return d.Accept() ? wxID_OK : wxID_CANCEL;
        };
    }
    /// The tables of the run's server, emptied: the database's own, made as its administrator
    /// would.
    static void MakeServerTables(const fs::path& folder) {
        MemoryProfile profile;
        MemorySecretStore secrets;
        QuietDocumentHost quiet;
        CKXAuthorApp administrator(profile, quiet, secrets);
        db_test::ConfigureTestStore(administrator, secrets, folder, DbKind::Postgresql);
    }

    ProgramRun run;
    ScriptedDialogs dialogs;
};

TEST_F(DbSettingsGui, AnSqliteStoreIsSetUpThroughTheSettingsDialogs) {
    const fs::path store = run.root.Sub("store");
    const fs::path databaseFile = store / "materials.db";
    const std::string folderText = PathText(store);

    struct Opened {
        std::string connection, folder, connectionTip;
        bool transaction = false, newFolderEnabled = true;
    } first;
    bool refusedWithoutConnection = false, missingFolderDisablesNewFolder = false, existingEnablesIt = false;
    bool doubleBackslashDisablesIt = false, newFolderOkAfterColon = true, forcedMissingFolder = false;
    std::string connectionShown, connectionTipAfter, folderAfterNewFolder;
    std::vector<std::string> testMessages, createMessages, okMessages;
    int connectionDialogs = 0;

    dialogs.connection = [&](CDbConnectionDialog& d) {
        ++connectionDialogs;
        EXPECT_EQ(d.GetEngineList()->GetSelection(), CDbConnectionDialog::ENGINE_SQLITE);
        EXPECT_FALSE(d.GetServerBox()->IsEnabled());
        if (connectionDialogs == 1) return wxID_CANCEL;  // cancel keeps the old (empty) connection
        Type(d.GetFileBox(), PathText(databaseFile));
        Click(*d.GetTestButton());  // no such file yet
        testMessages = dialogs.Take();
        const bool accepted = d.Accept();  // asks whether to create it: Yes
        createMessages = dialogs.Take();
        return accepted ? wxID_OK : wxID_CANCEL;
    };
    dialogs.newFolder = [&](CNewFolderDialog& d) {
        EXPECT_FALSE(d.GetOkButton()->IsEnabled());
        Type(d.GetNameBox(), "a:b");
        newFolderOkAfterColon = d.GetOkButton()->IsEnabled();
        Type(d.GetNameBox(), U8(u8"教材"));
        return d.Accept() ? wxID_OK : wxID_CANCEL;
    };
    dialogs.db = [&](CDbSettingsDialog& d) {
        first = {Utf8(d.GetConnectionBox()->GetValue()), Utf8(d.GetFolderBox()->GetValue()), Tip(d.GetConnectionBox()),
                 d.GetTransactionBox()->GetValue(), d.GetNewFolderButton()->IsEnabled()};
        EXPECT_FALSE(d.GetConnectionBox()->IsEditable());
        refusedWithoutConnection = !d.Accept();
        okMessages = dialogs.Take();

        Click(*d.GetDataSourceButton());  // cancelled
        Click(*d.GetDataSourceButton());
        connectionShown = Utf8(d.GetConnectionBox()->GetValue());
        connectionTipAfter = Tip(d.GetConnectionBox());

        Type(d.GetFolderBox(), folderText + "/missing");
        missingFolderDisablesNewFolder = !d.GetNewFolderButton()->IsEnabled();
        Type(d.GetFolderBox(), folderText + "\\\\");
        doubleBackslashDisablesIt = !d.GetNewFolderButton()->IsEnabled();
        Type(d.GetFolderBox(), folderText);
        existingEnablesIt = d.GetNewFolderButton()->IsEnabled();
        Click(*d.GetNewFolderButton());
        folderAfterNewFolder = Utf8(d.GetFolderBox()->GetValue());
        return d.Accept() ? wxID_OK : wxID_CANCEL;
    };

    bool enabled = false;
    std::string storedConnection, storedFolder, storedTransaction;
    long long rows = -1;
    std::vector<std::string> reopened;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        enabled = IsCommandEnabled(frame, ID_OPTIONS_DB_INFO);
        RunCommand(frame, ID_OPTIONS_DB_INFO);
        CKXAuthorApp& state = *app.GetAppState();
        storedConnection = state.GetDBConnectionString();
        state.GetDBPath(storedFolder);
        storedTransaction = state.GetDBTransaction();
        const std::unique_ptr<SecretStore> secrets = OpenSecretStore();
        rows = db_test::QueryNumber(state, *secrets, "SELECT COUNT(*) FROM kyouzaiinfo");

        // Opened again: a folder that is not there may be forced; the connection stays.
        dialogs.db = [&](CDbSettingsDialog& d) {
            reopened = {Utf8(d.GetConnectionBox()->GetValue()), Utf8(d.GetFolderBox()->GetValue())};
            d.GetTransactionBox()->SetValue(false);
            Type(d.GetFolderBox(), folderText + "/later");
            forcedMissingFolder = d.Accept();
            return forcedMissingFolder ? wxID_OK : wxID_CANCEL;
        };
        RunCommand(frame, ID_OPTIONS_DB_INFO);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(enabled);

    // A fresh profile: nothing set, transactions on, no folder to make a folder in.
    EXPECT_EQ(first.connection, "");
    EXPECT_EQ(first.folder, "");
    EXPECT_EQ(first.connectionTip, U8(u8"データ ソースの接続情報を設定してください。"));
    EXPECT_TRUE(first.transaction);
    EXPECT_FALSE(first.newFolderEnabled);
    EXPECT_TRUE(refusedWithoutConnection);
    EXPECT_EQ(okMessages, std::vector<std::string>{U8(u8"データ ソース接続情報の設定ができていません。")});

    // The connection dialog: its test reports the missing file, OK offers to create it.
    EXPECT_EQ(connectionDialogs, 2);
    ASSERT_EQ(testMessages.size(), 1u);
    EXPECT_TRUE(testMessages[0].starts_with(U8(u8"データベースに接続できません。\n\n詳細情報\n"))) << testMessages[0];
    EXPECT_NE(testMessages[0].find(ToUtf8(DB_FILE_MISSING)), std::string::npos) << testMessages[0];
    EXPECT_EQ(testMessages[0].find("Code"), std::string::npos) << testMessages[0];  // the program's own: no code
    ASSERT_EQ(createMessages.size(), 1u);
    EXPECT_TRUE(createMessages[0].starts_with(U8(u8"データベース ファイル '"))) << createMessages[0];
    EXPECT_EQ(connectionShown, "sqlite3://db='" + PathText(databaseFile) + "'");
    EXPECT_EQ(connectionTipAfter, U8(u8"データ ソースの接続情報です。"));

    // The folder tests and the new folder made under the entered one.
    EXPECT_TRUE(missingFolderDisablesNewFolder);
    EXPECT_TRUE(doubleBackslashDisablesIt);
    EXPECT_TRUE(existingEnablesIt);
    EXPECT_FALSE(newFolderOkAfterColon);
    EXPECT_EQ(folderAfterNewFolder, folderText + U8(u8"/教材"));
    EXPECT_TRUE(fs::is_directory(store / U8(u8"教材")));

    // Stored: the connection, the folder exactly as shown, transactions on; the store answers
    // with its (empty) tables.
    EXPECT_EQ(storedConnection, ToCp932(connectionShown));
    EXPECT_EQ(storedFolder, ToCp932(folderAfterNewFolder));
    EXPECT_EQ(storedTransaction, "1");
    EXPECT_EQ(rows, 0);

    // The second opening showed the stored values; the forced folder and the switch are kept.
    EXPECT_EQ(reopened, (std::vector<std::string>{connectionShown, folderAfterNewFolder}));
    EXPECT_TRUE(forcedMissingFolder);
    const testing::IniValues ini = testing::ReadIni(run.IniFile());
    EXPECT_EQ(ini.at("DB").at("Path"), folderText + "/later");
    EXPECT_EQ(ini.at("DB").at("Transaction"), "0");
    EXPECT_EQ(ini.at("DB").at("Connection"), connectionShown);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{ToUtf8(DB_DIALOG_FORCE_FOLDER)});
}

// A name or value is taken whole or not at all, as a path is: a character code page 932 cannot
// hold (é), or holds only as another (〜 as ～, ¥ as \, − as －, — as ―, ‾ as ~), would name
// another folder, user or password, so OK refuses it with a message that names the characters
// and the field (a password's characters unnamed), and the dialog stays; a character it holds
// exactly is taken. The same in the FTP site dialog. (The characters held as others went through
// silently changed, and é as '?' in the FTP site dialog.)
TEST_F(DbSettingsGui, NamesAndValuesAreTakenWholeOrRefusedNamingTheirCharacters) {
    const fs::path store = run.root.Sub("store");
    struct Case {
        std::string typed;
        std::string told;  ///< the character the refusal names; empty: taken as typed
    };
    const std::vector<Case> cases = {
        {U8(u8"教材～1"), ""},          {U8(u8"Café"), "(U+00E9)"}, {U8(u8"1〜2"), "(U+301C)"},
        {U8(u8"¥1000"), "(U+00A5)"},    {U8(u8"a−b"), "(U+2212)"},  {U8(u8"a—b"), "(U+2014)"},
        {U8(u8"a‾b"), "(U+203E)"},
    };
    // What OK did with each case: "taken <text>" or the messages that refused it.
    const auto outcome = [this](bool taken, const std::string& cp932) {
        const std::vector<std::string> told = dialogs.Take();
        if (taken && told.empty()) return "taken " + ToUtf8(cp932);
        return (taken ? "taken, told " : "refused ") + std::to_string(told.size()) + ": " + Joined(told);
    };
    std::vector<std::string> folders, users, passwords, ftpUsers, ftpPasswords;
    std::string ftpSite, ftpSiteShown;
    bool focusKept = true;
    dialogs.newFolder = [&](CNewFolderDialog& d) {
        for (const Case& c : cases) {
            Type(d.GetNameBox(), c.typed);
            folders.push_back(outcome(d.Accept(), d.m_strName));
        }
        return wxID_CANCEL;
    };
    dialogs.db = [&](CDbSettingsDialog& d) {
        Type(d.GetFolderBox(), PathText(store));
        Click(*d.GetNewFolderButton());
        return wxID_CANCEL;
    };
    dialogs.p2p = [&](CP2PSettingsDialog& d) {
        Type(d.GetComputerBox(), "server");
        for (const Case& c : cases) {
            Type(d.GetUserBox(), c.typed);
            users.push_back(outcome(d.Accept(), d.m_strUser));
            focusKept = focusKept && (c.told.empty() || wxWindow::FindFocus() == d.GetUserBox());
            Type(d.GetUserBox(), "KXAUser");
            Type(d.GetPasswordBox(), c.typed);
            passwords.push_back(outcome(d.Accept(), d.m_strPassword));
            Type(d.GetPasswordBox(), "secret");
        }
        return wxID_CANCEL;
    };
    dialogs.site = [&](CFtpSiteDialog& d) {
        Type(d.GetSiteBox(), "ftp://127.0.0.1");
        for (const Case& c : cases) {
            Type(d.GetUserBox(), c.typed);
            ftpUsers.push_back(outcome(d.Accept(), d.m_strUser));
            Type(d.GetUserBox(), "author");
            Type(d.GetPasswordBox(), c.typed);
            ftpPasswords.push_back(outcome(d.Accept(), d.m_strPassword));
            Type(d.GetPasswordBox(), "secret");
        }
        // The site is not put in its usual form when that would change a character.
        Type(d.GetSiteBox(), U8(u8"ftp://host〜"));
        ftpSite = outcome(d.Accept(), d.m_strSite);
        ftpSiteShown = Utf8(d.GetSiteBox()->GetValue());
        return wxID_CANCEL;
    };
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        RunCommand(frame, ID_OPTIONS_DB_INFO);
        RunCommand(frame, ID_OPTIONS_P2P_INFO);
        RunCommand(frame, ID_OPTIONS_FTP_PATH);
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(folders.size(), cases.size());
    ASSERT_EQ(ftpUsers.size(), cases.size());
    ASSERT_EQ(ftpPasswords.size(), cases.size());
    ASSERT_EQ(users.size(), cases.size());
    ASSERT_EQ(passwords.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.typed);
        if (c.told.empty()) {
            EXPECT_EQ(folders[i], "taken " + c.typed);
            EXPECT_EQ(users[i], "taken " + c.typed);
            EXPECT_EQ(passwords[i], "taken " + c.typed);
            EXPECT_EQ(ftpUsers[i], "taken " + c.typed);
            EXPECT_EQ(ftpPasswords[i], "taken " + c.typed);
            continue;
        }
        const auto refusedNaming = [&c](const std::string& seen, const std::string& words) {
            return seen.starts_with("refused 1: ") && seen.find(c.told) != std::string::npos &&
                   seen.find(words) != std::string::npos;
        };
        EXPECT_TRUE(refusedNaming(folders[i], U8(u8"このファイル名またはフォルダ名には"))) << folders[i];
        EXPECT_TRUE(refusedNaming(users[i], U8(u8"「データベース接続ユーザー名」には"))) << users[i];
        EXPECT_EQ(passwords[i], "refused 1: " + ToUtf8(PASSWORD_CHARS_NOT_HELD) + "\n");
        EXPECT_TRUE(refusedNaming(ftpUsers[i], U8(u8"」には、Kexomind Author で扱えない文字"))) << ftpUsers[i];
        EXPECT_EQ(ftpPasswords[i], "refused 1: " + ToUtf8(PASSWORD_CHARS_NOT_HELD) + "\n");
    }
    EXPECT_TRUE(focusKept);
    EXPECT_TRUE(ftpSite.starts_with("refused 1: ") && ftpSite.find("(U+301C)") != std::string::npos) << ftpSite;
    EXPECT_EQ(ftpSiteShown, U8(u8"ftp://host〜"));
    EXPECT_FALSE(fs::exists(store / U8(u8"1～2")));
}

TEST_F(DbSettingsGui, AServerPasswordGoesToTheKeyringAndNeverIntoTheSettingsFile) {
    const std::optional<db_test::PostgresServer> server = db_test::PostgresTestServer();
    if (!server) GTEST_SKIP() << "no PostgreSQL server for this run (db_pg_test_server.sh)";
    const fs::path folder = run.root.Sub("db-pages");
    const std::string wrong = "Wr0ng-" + server->password;

    std::vector<std::string> refusedTest, refusedOk, acceptedTest;
    dialogs.connection = [&](CDbConnectionDialog& d) {
        Pick(d.GetEngineList(), CDbConnectionDialog::ENGINE_POSTGRESQL);
        EXPECT_FALSE(d.GetFileBox()->IsEnabled());
        Type(d.GetServerBox(), server->spec.server);
        Type(d.GetDatabaseBox(), server->spec.database);
        Type(d.GetUserBox(), server->spec.user);
        Type(d.GetPasswordBox(), wrong);
        Click(*d.GetTestButton());
        refusedTest = dialogs.Take();
        EXPECT_FALSE(d.Accept());  // the server refuses: the dialog stays
        refusedOk = dialogs.Take();
        Type(d.GetPasswordBox(), server->password);
        Click(*d.GetTestButton());
        acceptedTest = dialogs.Take();
        return d.Accept() ? wxID_OK : wxID_CANCEL;
    };
    ChooseConnectionWithFolder(folder);
    std::string kept, connection, shownAgain;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        MakeServerTables(folder);
        RunCommand(frame, ID_OPTIONS_DB_INFO);
        kept = KeptDbPassword(app);
        connection = app.GetAppState()->GetDBConnectionString();
        // Opened again, the connection dialog shows the kept password (masked).
        dialogs.db = [&](CDbSettingsDialog& d) {
            Click(*d.GetDataSourceButton());
            return wxID_CANCEL;
        };
        dialogs.connection = [&](CDbConnectionDialog& d) {
            EXPECT_TRUE(d.GetPasswordBox()->HasFlag(wxTE_PASSWORD));
            shownAgain = Utf8(d.GetPasswordBox()->GetValue());
            return wxID_CANCEL;
        };
        RunCommand(frame, ID_OPTIONS_DB_INFO);
    });
    EXPECT_EQ(status, 0);

    // The server's refusal is shown as it said it, without the password.
    for (const auto* shown : {&refusedTest, &refusedOk}) {
        ASSERT_EQ(shown->size(), 1u);
        EXPECT_NE((*shown)[0].find("password authentication failed"), std::string::npos) << (*shown)[0];
        EXPECT_EQ((*shown)[0].find(wrong), std::string::npos);
        EXPECT_EQ((*shown)[0].find(server->password), std::string::npos);
    }
    EXPECT_EQ(acceptedTest, std::vector<std::string>{ToUtf8(DB_CONNECTION_TEST_OK)});

    EXPECT_EQ(kept, server->password);
    EXPECT_EQ(shownAgain, server->password);
    EXPECT_EQ(connection, "postgresql://host='" + server->spec.server + "' dbname='" + server->spec.database +
                              "' user='" + server->spec.user + "'");
    const std::string ini = FileText(run.IniFile());
    EXPECT_NE(ini.find("postgresql://"), std::string::npos);
    EXPECT_EQ(ini.find(server->password), std::string::npos);
    EXPECT_EQ(ini.find("assword"), std::string::npos);
}

TEST_F(DbSettingsGui, AServerElsewhereIsChosenWithTheEncryptionAndCertificateItNeeds) {
    const std::optional<db_test::PostgresServer> server = db_test::PostgresTestServer();
    const char* authority = std::getenv("KX_TEST_PG_CA");
    const char* other = std::getenv("KX_TEST_PG_OTHER_CA");
    if (!server || authority == nullptr || other == nullptr) GTEST_SKIP() << "no PostgreSQL server for this run";
    const fs::path folder = run.root.Sub("db-pages");
    // The server's certificate names 127.0.0.2, which the program does not take for this computer.
    std::string refusal = ToUtf8(DB_TLS_REFUSED + DB_TLS_REQUIRED_FOR_SERVER + DB_TLS_HOW_TO_CHANGE);
    refusal.replace(refusal.find("%s"), 2, "127.0.0.2");
    refusal.replace(refusal.find("%s"), 2, "verify-full");

    int shownMode = -1;
    std::vector<std::string> refusedTest, acceptedTest;
    dialogs.connection = [&](CDbConnectionDialog& d) {
        Pick(d.GetEngineList(), CDbConnectionDialog::ENGINE_POSTGRESQL);
        EXPECT_TRUE(d.GetSslModeList()->IsEnabled());
        shownMode = d.GetSslModeList()->GetSelection();
        Type(d.GetServerBox(), "127.0.0.2");
        Type(d.GetPortBox(), server->spec.port);
        Type(d.GetDatabaseBox(), server->spec.database);
        Type(d.GetUserBox(), server->spec.user);
        Type(d.GetPasswordBox(), server->password);
        Type(d.GetSslRootCertBox(), other);
        Click(*d.GetTestButton());
        refusedTest = dialogs.Take();
        Type(d.GetSslRootCertBox(), authority);
        Click(*d.GetTestButton());
        acceptedTest = dialogs.Take();
        return d.Accept() ? wxID_OK : wxID_CANCEL;
    };
    ChooseConnectionWithFolder(folder);
    std::string chosen, shownCertificate, changed;
    int shownAgainMode = -1;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        MakeServerTables(folder);
        RunCommand(frame, ID_OPTIONS_DB_INFO);
        chosen = app.GetAppState()->GetDBConnectionString();
        // Opened again, the dialog shows the certificate; the author then names a mode.
        dialogs.connection = [&](CDbConnectionDialog& d) {
            shownCertificate = Utf8(d.GetSslRootCertBox()->GetValue());
            shownAgainMode = d.GetSslModeList()->GetSelection();
            Pick(d.GetSslModeList(), d.GetSslModeList()->FindString("verify-ca"));
            return d.Accept() ? wxID_OK : wxID_CANCEL;
        };
        dialogs.db = [&](CDbSettingsDialog& d) {
            Click(*d.GetDataSourceButton());
            return d.Accept() ? wxID_OK : wxID_CANCEL;
        };
        RunCommand(frame, ID_OPTIONS_DB_INFO);
        changed = app.GetAppState()->GetDBConnectionString();
    });
    EXPECT_EQ(status, 0);

    EXPECT_EQ(shownMode, CDbConnectionDialog::SSL_MODE_DEFAULT);
    ASSERT_EQ(refusedTest.size(), 1u);
    EXPECT_NE(refusedTest[0].find(refusal), std::string::npos) << refusedTest[0];
    EXPECT_NE(refusedTest[0].find("certificate verify failed"), std::string::npos) << refusedTest[0];
    EXPECT_EQ(refusedTest[0].find(server->password), std::string::npos);
    EXPECT_EQ(acceptedTest, std::vector<std::string>{ToUtf8(DB_CONNECTION_TEST_OK)});

    const std::string stored = "postgresql://host='127.0.0.2' port='" + server->spec.port + "' dbname='" +
                               server->spec.database + "' user='" + server->spec.user + "'";
    EXPECT_EQ(chosen, stored + " sslrootcert='" + authority + "'");
    EXPECT_EQ(shownCertificate, authority);
    EXPECT_EQ(shownAgainMode, CDbConnectionDialog::SSL_MODE_DEFAULT);
    EXPECT_EQ(changed, stored + " sslmode='verify-ca' sslrootcert='" + authority + "'");
}

TEST_F(DbSettingsGui, TheP2PSaveGoesThroughOnceTheP2PSettingsAreSet) {
    const fs::path document = run.documents / "quiz.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}}, testing::MakePassingQuiz);
    const fs::path out = run.root.Sub("p2p");
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);

    struct Opened {
        std::string user, password, engine, label, folderTip;
        bool okEnabled = true, masked = false;
    } first;
    bool okAfterComputer = false, checkWaited = false, newFolderAfterCheck = false;
    std::string labelAfterEngine, shownShare;
    int p2pDialogs = 0;
    dialogs.p2p = [&](CP2PSettingsDialog& d) {
        if (++p2pDialogs == 1) {  // typed, then cancelled: nothing is stored
            Type(d.GetComputerBox(), "typed");
            return wxID_CANCEL;
        }
        if (p2pDialogs == 3) {  // opened again: the share of the computer set before
            shownShare = Utf8(d.GetShareFolderBox()->GetValue());
            return wxID_CANCEL;
        }
        first = {Utf8(d.GetUserBox()->GetValue()), Utf8(d.GetPasswordBox()->GetValue()),
                 Utf8(d.GetEngineList()->GetStringSelection()), Utf8(d.GetFolderLabel()), Tip(d.GetFolderBox()),
                 d.GetOkButton()->IsEnabled(), d.GetPasswordBox()->HasFlag(wxTE_PASSWORD)};
        Type(d.GetComputerBox(), host);
        okAfterComputer = d.GetOkButton()->IsEnabled();
        Type(d.GetPasswordBox(), "p2p-secret");
        Type(d.GetFolderBox(), PathText(out));
        checkWaited = d.IsFolderCheckPending() && !d.GetNewFolderButton()->IsEnabled();
        newFolderAfterCheck = WaitUntil([&] { return d.GetNewFolderButton()->IsEnabled(); });
        Pick(d.GetEngineList(), 1);
        labelAfterEngine = Utf8(d.GetFolderLabel());
        return d.Accept() ? wxID_OK : wxID_CANCEL;
    };

    std::vector<std::string> beforeSettings;
    std::vector<OutputFileRequest> requests;
    bool enabled = false, pageWritten = false;
    std::vector<std::string> stored;
    std::string shareFolder, computerAfterCancel = "?";
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        testing::ScriptedFileChoice files(OutputFileChoice{PathText(out) + "/", "quiz.htm"});
        doc.SetOutputDialogs(&files);
        RunCommand(frame, ID_FILE_SAVE_AS_P2P);  // stops at the settings check
        beforeSettings = dialogs.Take();

        enabled = IsCommandEnabled(frame, ID_OPTIONS_P2P_INFO);
        RunCommand(frame, ID_OPTIONS_P2P_INFO);
        computerAfterCancel = app.GetAppState()->GetProfileStringDefault("P2P", "Computer", "");
        RunCommand(frame, ID_OPTIONS_P2P_INFO);
        app.GetAppState()->GetP2PSettings(stored);
        shareFolder = app.GetAppState()->GetP2PShareFolder();
        RunCommand(frame, ID_OPTIONS_P2P_INFO);

        RunCommand(frame, ID_FILE_SAVE_AS_P2P);
        pageWritten = WaitUntil([&] { return fs::exists(out / "quiz.htm"); });
        requests = files.requests;
        doc.SetOutputDialogs(nullptr);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(computerAfterCancel, "");
    ASSERT_EQ(beforeSettings.size(), 1u);
    EXPECT_NE(beforeSettings[0].find(ToUtf8(MSG_P2P_SETTINGS_HINT)), std::string::npos) << beforeSettings[0];

    // A fresh profile: the default user and password, Jet Engine, OK only with a computer.
    EXPECT_EQ(first.user, "KXAUser");
    EXPECT_EQ(first.password, kP2pPasswordDefault.value);
    EXPECT_TRUE(first.masked);
    EXPECT_EQ(first.engine, "Jet Engine");
    EXPECT_EQ(first.label, ToUtf8(P2P_FOLDER_LABELS[0]));
    EXPECT_EQ(first.folderTip, ToUtf8(P2P_FOLDER_PROMPT));
    EXPECT_FALSE(first.okEnabled);
    EXPECT_TRUE(okAfterComputer);
    EXPECT_TRUE(checkWaited);
    EXPECT_TRUE(newFolderAfterCheck);
    EXPECT_EQ(labelAfterEngine, ToUtf8(P2P_FOLDER_LABELS[1]));

    // Stored: the folder as a path of this system (ending with '/'), the engine, the password
    // in the keyring only; the management computer's share named as SMB names it here.
    const std::string folderStored = PathText(out) + "/";
    EXPECT_EQ(stored, (std::vector<std::string>{host, "KXAUser", "p2p-secret", folderStored, "1"}));
    EXPECT_EQ(shareFolder, std::string("//") + host + "/KXA$/");
    EXPECT_EQ(shownShare, std::string("//") + host + "/KXA$/");
    EXPECT_EQ(FileText(run.IniFile()).find("p2p-secret"), std::string::npos);

    // The save opened in the P2P folder and wrote the page with its support files.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].initialFolder, folderStored);
    EXPECT_TRUE(pageWritten);
    EXPECT_TRUE(fs::exists(out / "KXAuthorIE31004.asp"));
    SCOPED_TRACE(Joined(dialogs.messages));
    EXPECT_TRUE(std::any_of(dialogs.messages.begin(), dialogs.messages.end(),
                            [](const std::string& m) { return m == ToUtf8(MSG_P2P_SAVE_DONE); }));
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
