// The desktop asked to hold a log-out while the material is changed, against a desktop of the
// test's own on a private session bus (run by run_with_keyring.sh): the portal's Inhibit where a
// portal is there, else GNOME's session manager; the hold is released when the material is
// saved, and a desktop that never answers freezes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "constants/framework_command_ids.h"
#include "shell/command_ids.h"
#include "shell/fake_desktop_inhibit.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/shell_test_support.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::FakeDesktopInhibit;
using testing::ObservedApp;
using testing::ProgramRun;

/// A limit that only bounds a failure.
constexpr std::chrono::seconds kAnswerLimit{30};

/// The calls the desktop saw while the program opened a.kxa, changed it by 挿入 > 改行 (the
/// calls then in changed) and saved it by 上書き保存.
std::vector<std::string> HoldAndRelease(FakeDesktopInhibit& desktop, std::size_t callsAtRelease,
                                        std::vector<std::string>& changed, bool& savedAtOnce) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "a.kxa";
    testing::WriteDocumentWithItems(document, 3);
    testing::MessageRecorder recorder;
    run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        EXPECT_TRUE(desktop.Calls().empty()) << "held with nothing changed";
        testing::RunCommand(frame, ID_INSERT_LINE);
        ASSERT_TRUE(app.GetDocument()->IsModified());
        testing::WaitUntil([&] { return !desktop.Calls().empty(); }, kAnswerLimit);
        changed = desktop.Calls();
        testing::RunCommand(frame, ID_FILE_SAVE);
        savedAtOnce = !app.GetDocument()->IsModified();
        testing::WaitUntil([&] { return desktop.Calls().size() >= callsAtRelease; }, kAnswerLimit);
    });
    EXPECT_TRUE(recorder.messages.empty()) << recorder.messages.front();
    return desktop.Calls();
}

TEST(LogoutHold, ThePortalHoldsTheLogOutWhileTheMaterialIsChanged) {
    FakeDesktopInhibit desktop(FakeDesktopInhibit::Desktop::Portal);
    ASSERT_TRUE(desktop.Owned()) << desktop.Error();
    std::vector<std::string> changed;
    bool saved = false;
    const std::vector<std::string> calls = HoldAndRelease(desktop, 2, changed, saved);
    EXPECT_EQ(changed.size(), 1U) << "not held while the material was changed";
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(calls[0].rfind("Inhibit 1 ", 0), 0U) << calls[0];
    EXPECT_NE(calls[0].find("a.kxa"), std::string::npos) << calls[0];
    EXPECT_EQ(calls[1], "Close /org/freedesktop/portal/desktop/request/kx/1");
    EXPECT_TRUE(saved);
}

TEST(LogoutHold, WithoutAPortalGnomesSessionManagerHoldsIt) {
    FakeDesktopInhibit desktop(FakeDesktopInhibit::Desktop::SessionManager);
    ASSERT_TRUE(desktop.Owned()) << desktop.Error();
    std::vector<std::string> changed;
    bool saved = false;
    const std::vector<std::string> calls = HoldAndRelease(desktop, 2, changed, saved);
    EXPECT_EQ(changed.size(), 1U) << "not held while the material was changed";
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(calls[0].rfind("Inhibit 1 ", 0), 0U) << calls[0];
    EXPECT_NE(calls[0].find("a.kxa"), std::string::npos) << calls[0];
    EXPECT_NE(calls[0].find("(KXAuthor)"), std::string::npos) << calls[0];
    EXPECT_EQ(calls[1], "Uninhibit 1");
    EXPECT_TRUE(saved);
}

TEST(LogoutHold, ADesktopThatNeverAnswersFreezesNothing) {
    FakeDesktopInhibit desktop(FakeDesktopInhibit::Desktop::Portal, true);
    ASSERT_TRUE(desktop.Owned()) << desktop.Error();
    std::vector<std::string> changed;
    bool saved = false;
    const std::vector<std::string> calls = HoldAndRelease(desktop, 1, changed, saved);
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].rfind("Inhibit 1 ", 0), 0U) << calls[0];
    // The save ran while the desktop kept the call: the program waited for nothing.
    EXPECT_TRUE(saved);
}

}  // namespace
}  // namespace kx
int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
