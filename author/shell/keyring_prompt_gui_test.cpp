// The P2P settings with a desktop keyring that is locked: the Secret Service answers the read of
// the password with its prompt (the keyring's own window asking for the keyring's password),
// which a person answers 10 seconds later, or not at all. The program waits for the prompt past
// the time limit of a silent service, says in a window of its own what the desktop asks for and
// offers Cancel there; the command goes on when the prompt is answered. Cancel (a real click)
// dismisses the prompt: the author is told, the dialog shows that the password is unknown, and
// its OK leaves the stored password alone. The dialog is driven by the program's own command and
// buttons from a modal hook; each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gui/command_wait.h"
#include "secret/password_schema.h"
#include "secret/prompting_secret_service.h"
#include "secret/secret_service_store.h"
#include "secret/secret_store.h"
#include "shell/command_ids.h"
#include "shell/db_settings_dialogs_wx.h"
#include "shell/keyring_prompt_wait_wx.h"
#include "shell/main_frame.h"
#include "shell/progress_dlg.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

using Clock = std::chrono::steady_clock;
using testing::ObservedApp;
using testing::ProgramRun;

/// The keyring's prompt is answered this long after it was shown.
constexpr std::chrono::seconds kPromptAnswered{10};

const test::PromptingSecretService::Attributes kP2pAttributes{
    {"xdg:schema", kPasswordSchemaName}, {"program", "KXAuthor"}, {"section", "P2P"}, {"entry", "Password"}};

/// What the P2P dialog showed when it opened; it is then filled and accepted, the password typed
/// only when typed is set. Message boxes are answered OK and kept (CP932).
class P2PDialogScript : public wxModalDialogHook {
public:
    explicit P2PDialogScript(std::string typed) : typed_(std::move(typed)) { Register(); }
    ~P2PDialogScript() override { Unregister(); }

    std::optional<Clock::time_point> shown;
    std::string passwordShown;
    std::string passwordHint;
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
        passwordShown = FromWx(p2p->GetPasswordBox()->GetValue());
        passwordHint = FromWx(p2p->GetPasswordBox()->GetHint());
        p2p->GetComputerBox()->SetValue("kxserver");
        if (!typed_.empty()) p2p->GetPasswordBox()->SetValue(typed_);
        return p2p->Accept() ? wxID_OK : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    std::string typed_;
};

/// The wait's own window while it is shown.
wxTopLevelWindow* ShownWaitWindow() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (window->GetName() == KEYRING_PROMPT_WAIT_WINDOW && window->IsShown()) {
            return static_cast<wxTopLevelWindow*>(window);
        }
    }
    return nullptr;
}

/// Looks at the program every 50 ms (a timer of the test's own, which the program's holds do not
/// touch): when the wait's window is up, its text, and whether the main window is held
/// meanwhile. With cancelAfter, it clicks the window's Cancel (the pointer moved onto it and
/// pressed) once the window has been up that long.
class WaitWindowProbe : public wxTimer {
public:
    explicit WaitWindowProbe(std::optional<std::chrono::milliseconds> cancelAfter) : cancelAfter_(cancelAfter) {}

    std::optional<Clock::time_point> firstSeen, lastSeen, clicked;
    std::string text;
    bool othersHeld = true;

    void Notify() override {
        wxTopLevelWindow* window = ShownWaitWindow();
        if (window == nullptr) return;
        const Clock::time_point now = Clock::now();
        if (!firstSeen) firstSeen = now;
        lastSeen = now;
        othersHeld = othersHeld && HeldWindows::AnyHeld();
        for (wxWindow* child : window->GetChildren()) {
            if (auto* label = dynamic_cast<wxStaticText*>(child)) text = label->GetLabel().utf8_string();
        }
        if (cancelAfter_ && !clicked && now - *firstSeen >= *cancelAfter_) {
            wxWindow* cancel = window->FindWindow(wxID_CANCEL);
            if (cancel == nullptr) return;
            const wxRect rect = cancel->GetScreenRect();
            const wxPoint at(rect.x + rect.width / 2, rect.y + rect.height / 2);
            wxUIActionSimulator mouse;
            mouse.MouseMove(at);
            if (wxGetMousePosition() != at) return;  // pressed on a later tick, once the pointer is there
            mouse.MouseClick();
            clicked = now;
        }
    }

private:
    std::optional<std::chrono::milliseconds> cancelAfter_;
};

/// One run of the P2P settings command against the locked keyring.
struct P2PRun {
    std::vector<test::PromptingSecretService::PromptRecord> prompts;
    std::optional<std::string> keptAfter;
    int writes = 0;
    Clock::time_point started;
    std::optional<Clock::time_point> waitFirstSeen, waitLastSeen, clicked, dialogShown;
    std::string waitText, passwordShown, passwordHint;
    bool othersHeld = false;
    std::vector<std::string> messages;
};

P2PRun RunP2PSettings(std::string typed, std::optional<std::chrono::milliseconds> cancelAfter) {
    P2PRun result;
    EXPECT_STREQ(std::getenv("KX_TEST_KEYRING"), "none") << "run through run_with_keyring.sh --no-keyring";
    test::PromptingSecretService service(kPromptAnswered);
    EXPECT_TRUE(service.Owned()) << service.Error();
    if (!service.Owned()) return result;
    service.Keep(kP2pAttributes, "kept-p2p");
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    P2PDialogScript dialog(std::move(typed));
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        WaitWindowProbe probe(cancelAfter);
        probe.Start(50);
        result.started = Clock::now();
        testing::RunMenuCommand(frame, ID_OPTIONS_P2P_INFO);
        probe.Stop();
        result.waitFirstSeen = probe.firstSeen;
        result.waitLastSeen = probe.lastSeen;
        result.clicked = probe.clicked;
        result.waitText = probe.text;
        result.othersHeld = probe.othersHeld;
    });
    EXPECT_EQ(status, 0);
    result.prompts = service.Prompts();
    result.keptAfter = service.Kept(kP2pAttributes);
    result.writes = service.Writes();
    result.dialogShown = dialog.shown;
    result.passwordShown = dialog.passwordShown;
    result.passwordHint = dialog.passwordHint;
    result.messages = dialog.messages;
    return result;
}

const std::string kWaitText = reinterpret_cast<const char*>(
    u8"デスクトップがキーリングのパスワードを求めています。\n"
    u8"表示された画面でキーリングのパスワードを入力してください。\n"
    u8"[キャンセル] で入力の画面を閉じ、パスワードを使わずに続けます。");

// The wait's window, under a window manager: it asks for a title bar with only its close box,
// and the window manager lets it be moved and closed but neither minimised nor maximised (what
// it allows is what its title bar's buttons offer).
TEST(KeyringPrompt, TheWaitsWindowHasNeitherAMinimiseNorAMaximiseButton) {
    const testing::ScopedWindowManager desktop;
    ASSERT_TRUE(desktop.Running());
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    std::vector<std::string> actions;
    testing::MotifHints hints;
    const int status = run.Start({}, [&](ObservedApp&) {
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(10);
        // The prompt is over once the window manager has said what the wait's window allows.
        static_cast<void>(WaitForKeyringPrompt([&] {
            if (wxWindow* window = wxWindow::FindWindowByName(KEYRING_PROMPT_WAIT_WINDOW)) {
                const unsigned long shown = testing::DisplayWindowOf(window->GetHandle());
                actions = testing::AllowedActions(shown);
                hints = testing::MotifHintsOf(shown);
            }
            return !actions.empty() || Clock::now() > limit;
        }));
    });
    EXPECT_EQ(status, 0);
    const auto allows = [&actions](const char* action) {
        return std::find(actions.begin(), actions.end(), action) != actions.end();
    };
    // The window manager lets it be moved and closed, never minimised or maximised.
    ASSERT_TRUE(allows("_NET_WM_ACTION_CLOSE")) << ::testing::PrintToString(actions);
    EXPECT_TRUE(allows("_NET_WM_ACTION_MOVE"));
    EXPECT_FALSE(allows("_NET_WM_ACTION_MINIMIZE"));
    EXPECT_FALSE(allows("_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(allows("_NET_WM_ACTION_MAXIMIZE_VERT"));
    // What the window asks of any window manager: a title bar with its close box and no
    // minimise or maximise button, and of the functions only moving and closing.
    constexpr unsigned long FUNCTIONS = 1, DECORATIONS = 2;
    constexpr unsigned long ALL = 1, MINIMIZE_FUNCTION = 8, MAXIMIZE_FUNCTION = 16, CLOSE_FUNCTION = 32;
    constexpr unsigned long TITLE = 8, MINIMIZE_BUTTON = 32, MAXIMIZE_BUTTON = 64;
    ASSERT_EQ(hints.flags & (FUNCTIONS | DECORATIONS), FUNCTIONS | DECORATIONS);
    EXPECT_EQ(hints.decorations & (ALL | MINIMIZE_BUTTON | MAXIMIZE_BUTTON), 0u) << hints.decorations;
    EXPECT_NE(hints.decorations & TITLE, 0u);
    EXPECT_EQ(hints.functions & (ALL | MINIMIZE_FUNCTION | MAXIMIZE_FUNCTION), 0u) << hints.functions;
    EXPECT_NE(hints.functions & CLOSE_FUNCTION, 0u);
}

// A command's progress window (the DB save's, and its wait for another program's save), under a
// window manager: moved, never minimised or maximised.
TEST(KeyringPrompt, TheProgressWindowHasNeitherAMinimiseNorAMaximiseButton) {
    const testing::ScopedWindowManager desktop;
    ASSERT_TRUE(desktop.Running());
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    std::vector<std::string> actions;
    const int status = run.Start({}, [&](ObservedApp&) {
        CProgressDlg* progress = CProgressDlg::Open(WxLiteral(u8"DB 教材の保存中..."), 10);
        ASSERT_NE(progress, nullptr);
        static_cast<void>(testing::WaitUntil([&] {
            actions = testing::AllowedActions(testing::DisplayWindowOf(progress->GetHandle()));
            return !actions.empty();
        }));
        progress->Destroy();
    });
    EXPECT_EQ(status, 0);
    const auto allows = [&actions](const char* action) {
        return std::find(actions.begin(), actions.end(), action) != actions.end();
    };
    ASSERT_TRUE(allows("_NET_WM_ACTION_MOVE")) << ::testing::PrintToString(actions);
    EXPECT_FALSE(allows("_NET_WM_ACTION_MINIMIZE"));
    EXPECT_FALSE(allows("_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(allows("_NET_WM_ACTION_MAXIMIZE_VERT"));
}

TEST(KeyringPrompt, ThePromptIsWaitedForAsLongAsThePersonTakesAndTheCommandGoesOn) {
    const P2PRun run = RunP2PSettings("new-p2p", std::nullopt);

    // The prompt stayed up until it was answered, well past the time limit of a silent service.
    ASSERT_EQ(run.prompts.size(), 1u);
    const auto& prompt = run.prompts[0];
    ASSERT_TRUE(prompt.completed.has_value()) << "the prompt was withdrawn";
    EXPECT_FALSE(prompt.dismissed.has_value());
    EXPECT_GE(*prompt.completed - prompt.shown, kPromptAnswered - std::chrono::milliseconds(100));
    // Meanwhile the wait's own window said what the desktop asks for, the rest held.
    ASSERT_TRUE(run.waitFirstSeen.has_value()) << "no window told the author what the wait is for";
    EXPECT_EQ(run.waitText, kWaitText);
    EXPECT_TRUE(run.othersHeld);
    EXPECT_GT(*run.waitLastSeen - prompt.shown, kSecretServiceTimeLimit + std::chrono::seconds(2));
    // The command went on with the password read once the keyring was unlocked.
    ASSERT_TRUE(run.dialogShown.has_value());
    EXPECT_GE(*run.dialogShown, *prompt.completed);
    EXPECT_EQ(run.passwordShown, "kept-p2p");
    EXPECT_EQ(run.messages, std::vector<std::string>{});
    EXPECT_EQ(run.keptAfter, "new-p2p");
}

TEST(KeyringPrompt, CancelDismissesThePromptAndTheStoredPasswordStays) {
    const P2PRun run = RunP2PSettings("", std::chrono::seconds(5));

    ASSERT_TRUE(run.clicked.has_value()) << "the wait's window was never up for 5 s";
    ASSERT_EQ(run.prompts.size(), 1u);
    const auto& prompt = run.prompts[0];
    ASSERT_TRUE(prompt.dismissed.has_value()) << "Cancel did not dismiss the prompt";
    EXPECT_FALSE(prompt.completed.has_value());
    EXPECT_GE(*prompt.dismissed, *run.clicked);
    EXPECT_LT(*prompt.dismissed - *run.clicked, std::chrono::seconds(2));
    // The author is told why the password is unknown; the dialog says so and shows none.
    EXPECT_EQ(run.messages, std::vector<std::string>{SecretLookupFailedText() + "\n" +
                                                     Cp932Literal(u8"キーリングのパスワードの入力を取り消しました。")});
    ASSERT_TRUE(run.dialogShown.has_value());
    EXPECT_EQ(run.passwordShown, "");
    EXPECT_NE(run.passwordHint, "");
    // OK without a typed password leaves the stored one alone.
    EXPECT_EQ(run.writes, 0);
    EXPECT_EQ(run.keptAfter, "kept-p2p");
}

/// The program of $KX_PROMPT_PROGRAM with the P2P settings command run, which reads the password
/// from the locked keyring: the case then waits in the keyring's prompt until it ends.
TEST(KeyringPromptCase, DISABLED_WaitsInThePrompt) {
    const char* program = std::getenv("KX_PROMPT_PROGRAM");
    ASSERT_NE(program, nullptr);
    P2PDialogScript dialog("");
    bool frameAfterInit = false;
    testing::RunProgram(
        program, {"/nologo"},
        [](ObservedApp& app) {
            testing::WaitForPreview(*app.GetMainFrame());
            testing::RunMenuCommand(*app.GetMainFrame(), ID_OPTIONS_P2P_INFO);
        },
        frameAfterInit);
}

// The session ends the program (SIGTERM, as at a log-out) while the desktop's keyring asks for
// its password: the prompt is withdrawn, not left on the screen for a program that is gone.
TEST(KeyringPrompt, AnEndAskedForDuringThePromptWithdrawsIt) {
    ASSERT_STREQ(std::getenv("KX_TEST_KEYRING"), "none") << "run through run_with_keyring.sh --no-keyring";
    test::PromptingSecretService service(std::chrono::minutes(5));  // nobody answers it meanwhile
    ASSERT_TRUE(service.Owned()) << service.Error();
    service.Keep(kP2pAttributes, "kept-p2p");
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const std::filesystem::path output = run.root.Path() / "output.txt";
    const pid_t child = testing::StartCaseInNewProcess("KeyringPromptCase.DISABLED_WaitsInThePrompt",
                                                       {{"KX_PROMPT_PROGRAM", run.program.string()}}, output);
    ASSERT_GT(child, 0);
    // A loaded machine starts the program and its preview slowly.
    for (const auto end = Clock::now() + std::chrono::seconds(120); service.Prompts().empty() && Clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const bool prompted = !service.Prompts().empty();
    if (prompted) ::kill(child, SIGTERM);
    const testing::CaseRun end = testing::WaitForCase(child, std::chrono::seconds(30), output);
    ASSERT_TRUE(prompted) << end.output;
    EXPECT_TRUE(end.ended) << end.output;
    const std::vector<test::PromptingSecretService::PromptRecord> prompts = service.Prompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(prompts[0].dismissed.has_value()) << "the prompt stayed up after the program ended\n" << end.output;
    EXPECT_FALSE(prompts[0].completed.has_value());
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
