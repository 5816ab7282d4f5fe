// The program asked to end from outside (the session's SIGTERM at log-out) while the author has
// a changed material open, while a dialog is open, while a command waits, and while a step hangs:
// each time the program is gone within seconds, without a question, with its window's place kept,
// its temporary folder removed and the author's file as it was. Each case runs the program in a
// process of its own and sends it the signal from the test.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <csignal>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "gui/busy_wait.h"
#include "gui/event_pump.h"
#include "constants/framework_command_ids.h"
#include "gui/gui_test_support.h"
#include "shell/kx_author_wx_app.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/shell_test_support.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ObservedApp;
using testing::ProgramRun;

/// The window's place in the settings before the end, which no window has.
constexpr int kNoPlace = -77777;

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

/// Marks the case ready for the signal once the next modal dialog shows.
class ReadyAtDialog : public wxModalDialogHook {
public:
    explicit ReadyAtDialog(fs::path ready) : ready_(std::move(ready)) { Register(); }
    ~ReadyAtDialog() override { Unregister(); }

protected:
    int Enter(wxDialog*) override {
        std::ofstream(ready_) << "dialog";
        return wxID_NONE;  // the dialog shows and waits for the author
    }
    void Exit(wxDialog*) override {}

private:
    fs::path ready_;
};

/// What the program does when the signal comes, and how it is to end.
struct EndCase {
    const char* state;
    int exitCode;
    /// Whether the end tells that the changed material was not saved (the user-interface thread
    /// of a hanging step cannot).
    bool toldUnsaved;
    /// Whether the window's place is kept (not by a step that hangs).
    bool placeKept;
};

/// The case's program: the material of $KX_END_DOCUMENT open and changed, kNoPlace as the
/// window's place in the settings, then $KX_END_STATE: at the main loop ("document"), in the version dialog ("dialog"),
/// in a command's wait that never ends ("wait"), or in a step that hangs without letting the loop
/// run ("stuck"). $KX_END_READY is written once the signal may come.
TEST(ProgramEndCase, DISABLED_RunsUntilAskedToEnd) {
    const std::string state = Variable("KX_END_STATE");
    const fs::path ready = Variable("KX_END_READY");
    const ReadyAtDialog readyAtDialog(state == "dialog" ? ready : fs::path(Variable("KX_END_UNUSED")));
    const auto markReady = [&] { std::ofstream(ready) << state; };
    bool frameAfterInit = false;
    testing::RunProgram(
        Variable("KX_END_PROGRAM"), {"/nologo", Variable("KX_END_DOCUMENT")},
        [&](ObservedApp& app) {
            CMainFrame& frame = *app.GetMainFrame();
            testing::WaitForPreview(frame);
            // A place no window has: the end writes the window's own over it.
            app.GetAppState()->WriteProfileIntValue("Window Position", "Left", kNoPlace);
            app.GetDocument()->SetModifiedFlag(true);
            if (state == "dialog") {
                testing::RunCommand(frame, ID_APP_ABOUT);
            } else if (state == "wait") {
                markReady();
                CommandWait(WaitLets::Painting).Until([] { return false; });
            } else if (state == "stuck") {
                markReady();
                std::this_thread::sleep_for(std::chrono::minutes(3));
            } else {
                markReady();
                RunEventsUntil([&] { return app.GetMainFrame() == nullptr; });
            }
        },
        frameAfterInit);
}

void EndsWhenAsked(const EndCase& c) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "a.kxa";
    testing::WriteDocumentWithItems(document, 3);
    const std::string before = Contents(document);
    const fs::path ready = run.root.Path() / "ready";
    const fs::path output = run.root.Path() / "output.txt";
    const pid_t child = testing::StartCaseInNewProcess("ProgramEndCase.DISABLED_RunsUntilAskedToEnd",
                                                       {{"KX_END_STATE", c.state},
                                                        {"KX_END_READY", ready.string()},
                                                        {"KX_END_PROGRAM", run.program.string()},
                                                        {"KX_END_DOCUMENT", document.string()}},
                                                       output);
    ASSERT_GT(child, 0);
    // A loaded machine starts the program and its preview slowly.
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
         !fs::exists(ready) && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const bool wasReady = fs::exists(ready);
    if (wasReady) ::kill(child, SIGTERM);
    // The end itself takes a few seconds at most; the limit only bounds a failure.
    const testing::CaseRun end = testing::WaitForCase(child, std::chrono::seconds(30), output);
    ASSERT_TRUE(wasReady) << end.output;
    ASSERT_TRUE(end.ended) << "the program ran on after the signal\n" << end.output;
    EXPECT_EQ(end.exitCode, c.exitCode) << end.output;
    EXPECT_EQ(Contents(document), before) << "the material was saved unasked";
    const bool told = end.output.find(reinterpret_cast<const char*>(u8"を保存せずに終了します")) != std::string::npos &&
                      end.output.find("a.kxa") != std::string::npos;
    EXPECT_EQ(told, c.toldUnsaved) << end.output;
    const testing::IniValues ini = testing::ReadIni(run.IniFile());
    const bool placeKept = ini.contains("Window Position") && ini.at("Window Position").contains("Left") &&
                           ini.at("Window Position").at("Left") != std::to_string(kNoPlace);
    EXPECT_EQ(placeKept, c.placeKept) << Contents(run.IniFile());
    EXPECT_TRUE(fs::is_empty(run.temp)) << "the program's temporary folder was left";
}

TEST(ProgramEnd, AtTheMainWindowWithAChangedMaterialTheProgramEndsWithoutSavingIt) {
    EndsWhenAsked({"document", 0, true, true});
}

TEST(ProgramEnd, WithADialogOpenTheProgramEndsKeepingItsSettings) { EndsWhenAsked({"dialog", 0, true, true}); }

TEST(ProgramEnd, DuringACommandsWaitTheProgramEndsKeepingItsSettings) { EndsWhenAsked({"wait", 0, true, true}); }

TEST(ProgramEnd, AStepThatHangsIsEndedAfterTheBoundWithItsTemporaryFolder) {
    EndsWhenAsked({"stuck", 1, false, false});
}

}  // namespace
}  // namespace kx
