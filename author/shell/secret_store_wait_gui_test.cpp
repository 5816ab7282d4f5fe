// The P2P settings with a Secret Service that never answers (a private session bus on which the
// test owns the service's name and drops every call): opening the dialog and its OK each wait
// for the password at most 5 seconds, the main window keeps running its timers meanwhile, and
// the author is told why the password was not kept. The dialog is driven by the program's own
// command and buttons from a modal hook.
#include <gtest/gtest.h>

#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "secret/secret_service_store.h"
#include "secret/secret_store.h"
#include "secret/silent_secret_service.h"
#include "shell/command_ids.h"
#include "shell/db_settings_dialogs_wx.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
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

/// Notes the times its timer fired: a frozen window notes none.
class TimerProbe : public wxTimer {
public:
    std::vector<Clock::time_point> ticks;
    void Notify() override { ticks.push_back(Clock::now()); }
    [[nodiscard]] int Between(Clock::time_point from, Clock::time_point to) const {
        int n = 0;
        for (const Clock::time_point t : ticks) n += t > from && t < to ? 1 : 0;
        return n;
    }
};

TEST(SecretStoreWait, ASilentServiceHoldsNoCallLongerThanFiveSecondsAndFreezesNothing) {
    ASSERT_STREQ(std::getenv("KX_TEST_KEYRING"), "none") << "run through run_with_keyring.sh --no-keyring";
    test::SilentSecretService silent;
    ASSERT_TRUE(silent.Owned()) << silent.Error();
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    P2PDialogScript dialog;

    Clock::time_point started, ended;
    int ticksWhileOpening = 0, ticksWhileStoring = 0;
    std::string computer;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        TimerProbe probe;
        probe.Start(50);
        started = Clock::now();
        testing::RunMenuCommand(frame, ID_OPTIONS_P2P_INFO);
        ended = Clock::now();
        probe.Stop();
        ticksWhileOpening = probe.Between(started, dialog.shown);
        ticksWhileStoring = probe.Between(dialog.closed, ended);
        computer = app.GetAppState()->GetProfileStringDefault("P2P", "Computer", "");
    });
    EXPECT_EQ(status, 0);

    // Opening reads the password, OK stores it: each waits for the service, never past 5 s.
    ASSERT_NE(dialog.shown, Clock::time_point());
    const auto opening = dialog.shown - started;
    const auto storing = ended - dialog.closed;
    EXPECT_GE(opening, kSecretServiceTimeLimit);
    EXPECT_LT(opening, std::chrono::seconds(5));
    EXPECT_GE(storing, kSecretServiceTimeLimit);
    EXPECT_LT(storing, std::chrono::seconds(5));
    // The window's timers ran all the while (every 50 ms over 4 s: some 80 times each).
    EXPECT_GT(ticksWhileOpening, 20);
    EXPECT_GT(ticksWhileStoring, 20);

    // The author learns why the password was not kept; the other values are.
    EXPECT_EQ(dialog.messages, std::vector<std::string>{SecretStoreFailedText() + "\n" +
                                                        Cp932Literal(u8"応答がないため中止しました (4 秒)。")});
    EXPECT_EQ(computer, "kxserver");
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
