// The P2P settings with a Secret Service that never answers (a private session bus on which the
// test owns the service's name and drops every call): opening the dialog and its OK each wait
// for the password at most 5 seconds; meanwhile the windows keep painting and nothing else
// happens: a close request, a dropped document and the automatic preview's timer that fall in
// the wait change nothing, and the preview follows once the command is over. The author is told
// why the password was not kept. The dialog is driven by the program's own command and buttons
// from a modal hook.
//
// The same silent service behind each command that reads a password (the P2P, FTP site and DB
// settings dialogs, the save by FTP, the DB save and open): the author is told that the password
// could not be read, a dialog shows it as unknown (not the default, not empty) and its OK without
// a typed password leaves the stored one alone, the DB connection is not tried without one typed,
// and a save or open stops before it connects.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dnd.h>
#include <wx/modalhook.h>
#include <wx/radiobut.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <cstdlib>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "database/db_texts.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "path/path_codec.h"
#include "gui/command_wait.h"
#include "secret/secret_service_store.h"
#include "secret/secret_store.h"
#include "secret/silent_secret_service.h"
#include "publish/batch_save_texts.h"
#include "publish/ftp_save_texts.h"
#include "shell/batch_save_gui_test_support.h"
#include "shell/command_ids.h"
#include "shell/db_connection_dialog_wx.h"
#include "shell/db_settings_dialogs_wx.h"
#include "shell/ftp_dialogs_wx.h"
#include "shell/output_dialogs_wx.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/shell_test_support.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

using Clock = std::chrono::steady_clock;
using testing::ObservedApp;
using testing::ProgramRun;

/// Fills and accepts the P2P dialog, noting when it came up and when it closed; message boxes
/// are answered OK and kept (CP932).
class P2PDialogScript : public wxModalDialogHook {
public:
    P2PDialogScript() { Register(); }
    ~P2PDialogScript() override { Unregister(); }

    Clock::time_point shown, closed;
    std::vector<std::string> messages;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(FromWx(box->GetMessage()));
            return wxID_OK;
        }
        auto* p2p = dynamic_cast<CP2PSettingsDialog*>(dialog);
        if (p2p == nullptr) return wxID_CANCEL;
        shown = Clock::now();
        p2p->GetComputerBox()->SetValue("kxserver");
        p2p->GetPasswordBox()->SetValue("p2p-secret");
        const int answer = p2p->Accept() ? wxID_OK : wxID_CANCEL;
        closed = Clock::now();
        return answer;
    }
    void Exit(wxDialog*) override {}
};

/// Looks at the program every 50 ms (a timer of the test's own, which the program's holds do
/// not touch): when the program holds its windows (it waits for the secret store), whether
/// the automatic preview's timer is still pending, and the paints of the status bar it asks for
/// each time. Once the first wait has gone on for a second, it sends the main window a close
/// request (as the window manager's close button does) and drops a document on the tree.
class WaitProbe : public wxTimer {
public:
    WaitProbe(CMainFrame& frame, std::string dropped) : frame_(frame), dropped_(std::move(dropped)) {
        frame_.GetStatusBar()->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            if (HeldWindows::AnyHeld()) ++paintsWhileBusy;
            event.Skip();
        });
    }

    /// The ticks that saw the windows held.
    std::vector<Clock::time_point> held;
    int paintsWhileBusy = 0;
    bool previewRanWhileBusy = false;
    bool closeSent = false;
    bool dropSent = false;

    void Notify() override {
        const Clock::time_point now = Clock::now();
        if (HeldWindows::AnyHeld()) {
            held.push_back(now);
            if (!frame_.IsTimerRunning(TIMER_AUTO_PREVIEW)) previewRanWhileBusy = true;
            frame_.GetStatusBar()->Refresh();
            if (now - held.front() > std::chrono::seconds(1) && !closeSent) Intrude();
        }
    }

private:
    void Intrude() {
        closeSent = true;
        frame_.Close();
        wxWindow* tree = frame_.GetLeftView();
        wxString* files = new wxString[1]{wxString::FromUTF8(dropped_)};
        wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, files);
        drop.SetEventObject(&frame_);
        drop.m_pos = frame_.ScreenToClient(tree->GetScreenRect().GetPosition() + wxPoint(10, 10));
        frame_.GetEventHandler()->ProcessEvent(drop);
        dropSent = true;
    }

    CMainFrame& frame_;
    std::string dropped_;
};

TEST(SecretStoreWait, ASilentServiceHoldsNoCallLongerThanFiveSecondsAndNothingElseRunsMeanwhile) {
    ASSERT_STREQ(std::getenv("KX_TEST_KEYRING"), "none") << "run through run_with_keyring.sh --no-keyring";
    test::SilentSecretService silent;
    ASSERT_TRUE(silent.Owned()) << silent.Error();
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    P2PDialogScript dialog;

    Clock::time_point started, ended;
    std::string computer, pathAfter;
    bool frameStayed = false, previewPendingAtEnd = false, previewFollowed = false;
    std::vector<Clock::time_point> heldTicks;
    int paints = 0;
    bool previewRan = true, closeSent = false, dropSent = false;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        WaitProbe probe(frame, KX_DROPPED_DOCUMENT);
        probe.Start(50);
        // An edit's preview falls due half a second later, in the middle of the wait.
        app.GetDocument()->SchedulePreviewUpdate();
        started = Clock::now();
        testing::RunMenuCommand(frame, ID_OPTIONS_P2P_INFO);
        ended = Clock::now();
        probe.Stop();
        frameStayed = app.GetMainFrame() == &frame && !frame.IsBeingDeleted() && frame.IsShown();
        pathAfter = app.GetDocument()->GetPathName();
        previewPendingAtEnd = frame.IsTimerRunning(TIMER_AUTO_PREVIEW);
        previewFollowed = testing::WaitUntil([&] { return !frame.IsTimerRunning(TIMER_AUTO_PREVIEW); });
        testing::WaitForPreview(frame);
        heldTicks = probe.held;
        paints = probe.paintsWhileBusy;
        previewRan = probe.previewRanWhileBusy;
        closeSent = probe.closeSent;
        dropSent = probe.dropSent;
        computer = app.GetAppState()->GetProfileStringDefault("P2P", "Computer", "");
    });
    EXPECT_EQ(status, 0);

    // Opening reads the password, OK stores it: each waits for the service for at least its time
    // limit and never 5 s. The waits themselves are timed by the ticks that saw the windows held
    // (which can only make them look shorter); the command as a whole by the clock (only longer).
    ASSERT_NE(dialog.shown, Clock::time_point());
    EXPECT_GE(dialog.shown - started, kSecretServiceTimeLimit);
    EXPECT_GE(ended - dialog.closed, kSecretServiceTimeLimit);
    // Each wait's ticks lie between the command's start and the dialog, or after the dialog.
    ASSERT_FALSE(heldTicks.empty());
    const auto second = std::find_if(heldTicks.begin(), heldTicks.end(),
                                     [&](Clock::time_point t) { return t > dialog.closed; });
    ASSERT_NE(second, heldTicks.begin());
    ASSERT_NE(second, heldTicks.end());
    EXPECT_LT(*std::prev(second), dialog.shown);
    EXPECT_LT(*std::prev(second) - heldTicks.front(), std::chrono::seconds(5));
    EXPECT_LT(heldTicks.back() - *second, std::chrono::seconds(5));

    // The windows painted all the while; nothing else reached the program.
    EXPECT_GT(paints, 10);
    ASSERT_TRUE(closeSent);
    ASSERT_TRUE(dropSent);
    EXPECT_TRUE(frameStayed) << "the close request closed the main window";
    EXPECT_EQ(pathAfter, "") << "the dropped document was opened";
    EXPECT_FALSE(previewRan) << "the automatic preview ran during the wait";
    EXPECT_TRUE(previewPendingAtEnd);
    EXPECT_TRUE(previewFollowed) << "the preview put off by the wait never came";

    // The author learns why the password could not be read, then why the one typed was not kept
    // (and nothing else); the other values are kept.
    const std::string noAnswer = Cp932Literal(u8"応答がないため中止しました (4 秒)。");
    EXPECT_EQ(dialog.messages, (std::vector<std::string>{SecretLookupFailedText() + "\n" + noAnswer,
                                                         SecretStoreFailedText() + "\n" + noAnswer}));
    EXPECT_EQ(computer, "kxserver");
}


/// Answers every modal dialog: message boxes are noted (CP932) and answered Yes or OK, the output
/// confirmation Yes; the P2P and FTP
/// site dialogs are noted (their password box: value and note) and accepted as they opened, with
/// the fields OK needs filled but no password typed; the DB settings dialog opens its connection
/// dialog, which is noted the same way, its connection tested and accepted as it opened (cancelled
/// when it stays open), and is then accepted; any other dialog is noted by its title and
/// cancelled.
class UntypedPasswordScript : public wxModalDialogHook {
public:
    UntypedPasswordScript() { Register(); }
    ~UntypedPasswordScript() override { Unregister(); }

    std::vector<std::string> messages;
    std::vector<std::string> otherDialogs;
    std::optional<Clock::time_point> closed;
    std::string passwordShown = "(none)";
    std::string passwordHint;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(FromWx(box->GetMessage()));
            return (box->GetMessageDialogStyle() & wxYES_NO) != 0 ? wxID_YES : wxID_OK;
        }
        if (dynamic_cast<COutputConfirmDlg*>(dialog) != nullptr) return wxID_YES;  // the save goes on
        wxTextCtrl* password = nullptr;
        std::function<bool()> accept;
        if (auto* p2p = dynamic_cast<CP2PSettingsDialog*>(dialog)) {
            password = p2p->GetPasswordBox();
            p2p->GetComputerBox()->SetValue("kxserver");
            accept = [p2p] { return p2p->Accept(); };
        } else if (auto* site = dynamic_cast<CFtpSiteDialog*>(dialog)) {
            password = site->GetPasswordBox();
            site->GetSiteBox()->SetValue("ftp://127.0.0.1/");
            site->GetUserLogonButton()->SetValue(true);
            site->GetUserBox()->SetValue("author");
            accept = [site] { return site->Accept(); };
        } else if (auto* db = dynamic_cast<CDbSettingsDialog*>(dialog)) {
            testing::Click(*db->GetDataSourceButton());  // the connection dialog, noted below
            const int answer = db->Accept() ? wxID_OK : wxID_CANCEL;
            closed = Clock::now();
            return answer;
        } else if (auto* connection = dynamic_cast<CDbConnectionDialog*>(dialog)) {
            password = connection->GetPasswordBox();
            accept = [connection] {
                testing::Click(*connection->GetTestButton());
                return connection->Accept();
            };
        } else {
            otherDialogs.push_back(dialog->GetTitle().utf8_string());
            return wxID_CANCEL;
        }
        passwordShown = FromWx(password->GetValue());
        passwordHint = FromWx(password->GetHint());
        const int answer = accept() ? wxID_OK : wxID_CANCEL;
        closed = Clock::now();
        return answer;
    }
    void Exit(wxDialog*) override {}
};

constexpr const char* kDbServer = "postgresql://host='127.0.0.1' port='1' dbname='kx' user='author'";

/// Runs command with the silent service on the bus; the profile holds an FTP site and the DB
/// settings of a database server first.
struct UntypedPasswordRun {
    UntypedPasswordScript dialogs;
    Clock::time_point ended;
    std::string connectionAfter;  ///< "DB"/"Connection" once the command is over
    bool modified = false;        ///< the material, once the command is over
};
void RunWithSilentService(int command, UntypedPasswordRun& result) {
    ASSERT_STREQ(std::getenv("KX_TEST_KEYRING"), "none") << "run through run_with_keyring.sh --no-keyring";
    test::SilentSecretService silent;
    ASSERT_TRUE(silent.Owned()) << silent.Error();
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    // A material the save by FTP takes as it is.
    const std::filesystem::path document = run.documents / "quiz.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}},
                                    [](CKXAuthorDoc& doc) { testing::MakePassingQuiz(doc); });
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        CKXAuthorApp& state = *app.GetAppState();
        state.WriteProfileStringValue("FTP Information", "Site", "ftp://127.0.0.1:1/");
        state.WriteProfileStringValue("FTP Information", "User", "author");
        // A database server's login, on a port where nothing listens.
        state.WriteProfileStringValue("DB", "Connection", kDbServer);
        state.WriteProfileStringValue("DB", "Path", PathText(run.documents));
        testing::RunMenuCommand(frame, command);
        result.ended = Clock::now();
        result.connectionAfter = state.GetDBConnectionString();
        result.modified = app.GetDocument() != nullptr && app.GetDocument()->IsModified();
    });
    EXPECT_EQ(status, 0);
}

const std::string& ReadNotAnswered() {
    static const std::string text =
        SecretLookupFailedText() + "\n" + Cp932Literal(u8"応答がないため中止しました (4 秒)。");
    return text;
}

/// The settings dialog of command opened and accepted without typing a password: the author is
/// told once, at the read; the box shows no password and says it is unknown; OK wrote nothing to
/// the store, so it neither waited nor failed.
void ExpectUnknownPasswordKept(int command) {
    UntypedPasswordRun run;
    RunWithSilentService(command, run);
    EXPECT_EQ(run.dialogs.messages, std::vector<std::string>{ReadNotAnswered()});
    EXPECT_EQ(run.dialogs.passwordShown, "") << "a password is shown as if it had been read";
    EXPECT_NE(run.dialogs.passwordHint, "") << "the box does not say that the password is unknown";
    ASSERT_TRUE(run.dialogs.closed.has_value());
    EXPECT_LT(run.ended - *run.dialogs.closed, kSecretServiceTimeLimit) << "OK asked the store";
}

TEST(SecretStoreWait, P2PPasswordThatCouldNotBeReadIsShownAsUnknownAndOkWithoutTypingKeepsIt) {
    ExpectUnknownPasswordKept(ID_OPTIONS_P2P_INFO);
}

TEST(SecretStoreWait, FtpPasswordThatCouldNotBeReadIsShownAsUnknownAndOkWithoutTypingKeepsIt) {
    ExpectUnknownPasswordKept(ID_OPTIONS_FTP_PATH);
}

TEST(SecretStoreWait, DbPasswordThatCouldNotBeReadIsShownAsUnknownNeverTriedAndOkWithoutTypingKeepsIt) {
    UntypedPasswordRun run;
    RunWithSilentService(ID_OPTIONS_DB_INFO, run);
    // Told once at the read; then the connection's test and its OK, with no password typed, are
    // refused before they connect (a connection tried would be told as refused by the server).
    EXPECT_EQ(run.dialogs.messages, (std::vector<std::string>{ReadNotAnswered(), DB_CONNECTION_PASSWORD_UNKNOWN,
                                                              DB_CONNECTION_PASSWORD_UNKNOWN}));
    EXPECT_EQ(run.dialogs.passwordShown, "") << "a password is shown as if it had been read";
    EXPECT_NE(run.dialogs.passwordHint, "") << "the box does not say that the password is unknown";
    EXPECT_EQ(run.dialogs.otherDialogs, std::vector<std::string>{});
    // The settings dialog's OK kept the connection and wrote nothing to the store.
    ASSERT_TRUE(run.dialogs.closed.has_value());
    EXPECT_LT(run.ended - *run.dialogs.closed, kSecretServiceTimeLimit) << "OK asked the store";
    EXPECT_EQ(run.connectionAfter, kDbServer);
}

/// The DB command stopped at the read's message alone: no question, no dialog, no connection
/// refused, the material as it was.
void ExpectStoppedAtTheRead(int command) {
    UntypedPasswordRun run;
    RunWithSilentService(command, run);
    EXPECT_EQ(run.dialogs.messages, std::vector<std::string>{ReadNotAnswered()});
    EXPECT_EQ(run.dialogs.otherDialogs, std::vector<std::string>{});
    EXPECT_FALSE(run.modified);
}

TEST(SecretStoreWait, ADbSaveWhosePasswordCouldNotBeReadStopsBeforeItAsksWritesOrConnects) {
    ExpectStoppedAtTheRead(ID_FILE_SAVE_AS_DB);
}

TEST(SecretStoreWait, ADbOpenWhosePasswordCouldNotBeReadStopsBeforeItConnects) { ExpectStoppedAtTheRead(ID_FILE_OPEN_DB); }

TEST(SecretStoreWait, ASaveByFtpWhosePasswordCouldNotBeReadStopsBeforeItConnects) {
    UntypedPasswordRun run;
    RunWithSilentService(ID_FILE_SAVE_AS_WEB_FTP, run);
    // The last message is the read's; no browse dialog opened to log on, nothing was refused.
    ASSERT_FALSE(run.dialogs.messages.empty());
    EXPECT_EQ(run.dialogs.messages.back(), ReadNotAnswered());
    EXPECT_EQ(std::count(run.dialogs.messages.begin(), run.dialogs.messages.end(), ReadNotAnswered()), 1);
    EXPECT_EQ(run.dialogs.otherDialogs, std::vector<std::string>{});
}

TEST(SecretStoreWait, ABatchByFtpWhosePasswordCouldNotBeReadStopsAtItsFirstMaterial) {
    ASSERT_STREQ(std::getenv("KX_TEST_KEYRING"), "none") << "run through run_with_keyring.sh --no-keyring";
    test::SilentSecretService silent;
    ASSERT_TRUE(silent.Owned()) << silent.Error();
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    std::vector<std::string> sources, outputs;
    for (const char* name : {"unit1", "unit2", "unit3"}) {
        const std::filesystem::path source = run.documents / (std::string(name) + ".kxa");
        testing::WriteQuiz(source);
        sources.push_back(PathText(source));
        outputs.push_back(std::string("ftp://127.0.0.1:1/units/") + name + ".htm");
    }
    testing::BatchAuthor author;
    author.chooseSetting = testing::RunTheKeptSetting;
    const int status = run.Start({}, [&](ObservedApp& app) {
        testing::WaitForPreview(*app.GetMainFrame());
        CKXAuthorApp& state = *app.GetAppState();
        state.WriteProfileStringValue("FTP Information", "Site", "ftp://127.0.0.1:1/");
        state.WriteProfileStringValue("FTP Information", "User", "author");
        testing::BatchSaveAKeptSetting(app, sources, outputs, 20, [] {}, BATCH_MODE_FTP);
    });
    EXPECT_EQ(status, 0);
    // Told once why (the store was asked once, not for each material), that the first save
    // failed, and that the batch stopped there.
    std::string told;
    for (const std::string& message : author.messages) told += ToUtf8(message) + "\n";
    SCOPED_TRACE(told);
    ASSERT_GE(author.messages.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(author.messages.end() - 3, author.messages.end()),
              (std::vector<std::string>{ReadNotAnswered(), MSG_FTP_SAVE_FAILED, MSG_BATCH_STOPPED}));
    EXPECT_EQ(std::count(author.messages.begin(), author.messages.end(), ReadNotAnswered()), 1);
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
