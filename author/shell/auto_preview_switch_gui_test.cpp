// オートプレビューを使用する (Ctrl+F5) typed while the preview loads a page, in the running program
// under a virtual display with a window manager: the switch acts at once, as its menu item and
// its toolbar button show it enabled. Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_app.h"
#include "gui/display_bells_test_support.h"
#include "gui/fake_input_test_support.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::DisplayBells;
using testing::FluentTypist;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::ScopedWindowManager;
using testing::SelectedIndex;
using testing::TreeTakesKeysAt;
using testing::WaitUntil;
using testing::WITH_CONTROL;

constexpr unsigned long KEY_F5 = 0xffc2;

/// The automatic preview's switch as the settings file keeps it ("" when it holds none).
std::string StoredSwitch(const ProgramRun& run) {
    const testing::IniValues ini = testing::ReadIni(run.IniFile());
    const auto section = ini.find("Auto Preview");
    if (section == ini.end()) return "";
    const auto entry = section->second.find("Switch");
    return entry == section->second.end() ? "" : entry->second;
}

class AutoPreviewSwitch : public ::testing::Test {
protected:
    void SetUp() override { testing::MakeProgramFolder(run.program); }

    ScopedWindowManager windowManager;
    ProgramRun run;
};

// Down typed in the tree starts a page that loads for as long as the preview's web process is
// held, and Ctrl+F5 typed then switches the automatic preview off at once, without a beep, and a
// second Ctrl+F5 on again, each stored as the author's setting; the page is still loading at
// both. (The switch beeped and did nothing while a page loaded, though it showed enabled.)
TEST_F(AutoPreviewSwitch, CtrlF5ActsAtOnceWhileAPageLoads) {
    const fs::path document = run.documents / "units.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_UNIT, 1, "One"}, {ITEM_UNIT, 1, "Two"}});
    testing::MessageRecorder messages;
    std::vector<std::string> seen;
    bool ready = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorApp& state = *app.GetAppState();
        DisplayBells bells;
        if (!bells.Watching() || !TreeTakesKeysAt(frame, 1)) return;
        testing::SlowPreview slow;
        ready = slow.Holds();
        if (!ready) return;
        {
            FluentTypist down({testing::KEY_DOWN}, 30);
        }
        ready = WaitUntil([&] { return SelectedIndex(*frame.GetLeftView()) == 2 && state.m_bPreviewBusy != 0; });
        if (!ready) return;
        const int beepsBefore = bells.Count();
        for (int round = 0; round < 2; ++round) {
            const std::int32_t before = state.m_bAutoPreview;
            {
                FluentTypist typist({WITH_CONTROL | KEY_F5}, 30);
            }
            WaitUntil([&] { return state.m_bAutoPreview != before; }, std::chrono::seconds(5));
            testing::SyncWithDisplay();
            seen.push_back(std::string(state.m_bAutoPreview != 0 ? "on" : "off") + ", stored " + StoredSwitch(run) +
                           (state.m_bPreviewBusy != 0 ? ", page loading" : ", page loaded") + ", " +
                           std::to_string(bells.Count() - beepsBefore) + " beeps");
        }
        slow.Release();
        testing::Settle(frame);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_EQ(seen, (std::vector<std::string>{"off, stored 0, page loading, 0 beeps", "on, stored 1, page loading, 0 beeps"}));
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
