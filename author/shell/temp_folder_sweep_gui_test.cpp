// Two programs that share the temporary folder, one of them in a PID namespace of its own (a
// sandbox or a container): the second program's start sweeps the folders of gone programs and
// leaves the first one's, whichever of the two runs in the other namespace. Each program runs in
// a process of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "gui/event_pump.h"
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

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}


/// The names of the files in folder, one a line; "(none)" when it is not there.
std::string Listing(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return "(none)";
    std::string names;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names += entry.path().filename().string() + "\n";
    return names;
}

/// The program's own temporary folder under $TMPDIR (the one holding its preview page).
fs::path OwnTempFolder(CKXAuthorApp& app) {
    std::string page;
    if (!app.CreateTempHtmlFile(page)) return {};
    return fs::path(page).parent_path();
}

/// One program of the case: $KX_SWEEP_DOCUMENT open, its preview shown. With $KX_SWEEP_READY it
/// writes there what its temporary folder holds, then waits for $KX_SWEEP_GO and writes to
/// $KX_SWEEP_RESULT what the folder holds then, and whether a new page can be made there.
TEST(TempFolderSweepCase, DISABLED_RunsOneProgram) {
    const fs::path ready = Variable("KX_SWEEP_READY");
    const fs::path go = Variable("KX_SWEEP_GO");
    bool frameAfterInit = false;
    testing::RunProgram(
        Variable("KX_SWEEP_PROGRAM"), {"/nologo", Variable("KX_SWEEP_DOCUMENT")},
        [&](ObservedApp& app) {
            testing::WaitForPreview(*app.GetMainFrame());
            const fs::path folder = OwnTempFolder(*app.GetAppState());
            if (ready.empty()) return;
            const std::string before = Listing(folder);
            std::ofstream(fs::path(ready.string() + ".new")) << before;
            fs::rename(ready.string() + ".new", ready);
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            RunEventsUntil([&] { return fs::exists(go) || std::chrono::steady_clock::now() > end; });
            const bool kept = Listing(folder) == before;
            std::string page;
            const bool made = app.GetAppState()->CreateTempHtmlFile(page);  // as the next preview does
            std::ofstream(Variable("KX_SWEEP_RESULT")) << (kept ? "kept" : "changed:\n" + Listing(folder))
                                                       << (made ? "" : " no new page");
        },
        frameAfterInit);
}

/// The command that starts a program in a PID namespace of its own with its own view of the
/// process list: as this user, or with a user namespace where only root may make one.
std::vector<std::string> OwnPidNamespace() {
    if (::geteuid() == 0) return {"unshare", "--pid", "--fork", "--mount-proc"};
    return {"unshare", "--user", "--map-root-user", "--pid", "--fork", "--mount-proc"};
}

TEST(TempFolderSweep, AProgramInAnotherPidNamespaceLeavesARunningProgramsTemporaryFolder) {
    const std::vector<std::string> launcher = OwnPidNamespace();
    std::string probe;
    for (const std::string& word : launcher) probe += word + " ";
    ASSERT_EQ(std::system((probe + "true").c_str()), 0) << probe << "is refused here";

    for (const bool firstInNamespace : {false, true}) {
        SCOPED_TRACE(firstInNamespace ? "the running program in the namespace" : "the starting program in it");
        ProgramRun run;
        testing::MakeProgramFolder(run.program);
        const fs::path first = run.documents / "a.kxa";
        const fs::path second = run.documents / "b.kxa";
        testing::WriteDocumentWithItems(first, 2);
        testing::WriteDocumentWithItems(second, 2);
        const fs::path ready = run.root.Path() / "ready";
        const fs::path go = run.root.Path() / "go";
        const fs::path result = run.root.Path() / "result";
        const std::vector<std::string> none;

        const pid_t running = testing::StartCaseInNewProcess(
            "TempFolderSweepCase.DISABLED_RunsOneProgram",
            {{"KX_SWEEP_PROGRAM", run.program.string()}, {"KX_SWEEP_DOCUMENT", first.string()},
             {"KX_SWEEP_READY", ready.string()}, {"KX_SWEEP_GO", go.string()}, {"KX_SWEEP_RESULT", result.string()}},
            run.root.Path() / "first.txt", firstInNamespace ? launcher : none);
        ASSERT_GT(running, 0);
        // A loaded machine starts the program and its preview slowly.
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
             !fs::exists(ready) && std::chrono::steady_clock::now() < end;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const bool wasReady = fs::exists(ready);
        if (wasReady) {
            // The second program starts, shows its preview (which makes its folder and sweeps)
            // and ends.
            const testing::CaseRun starting = testing::WaitForCase(
                testing::StartCaseInNewProcess("TempFolderSweepCase.DISABLED_RunsOneProgram",
                                               {{"KX_SWEEP_PROGRAM", run.program.string()},
                                                {"KX_SWEEP_DOCUMENT", second.string()}},
                                               run.root.Path() / "second.txt", firstInNamespace ? none : launcher),
                std::chrono::seconds(120), run.root.Path() / "second.txt");
            EXPECT_TRUE(starting.ended && starting.exitCode == 0) << starting.output;
        }
        std::ofstream(go) << "go";
        const testing::CaseRun end = testing::WaitForCase(running, std::chrono::seconds(60), run.root.Path() / "first.txt");
        ASSERT_TRUE(wasReady) << end.output;
        EXPECT_TRUE(end.ended && end.exitCode == 0) << end.output;
        EXPECT_EQ(testing::FileContents(result), "kept") << "what the running program's folder held:\n" << testing::FileContents(ready);
        // Both ended as programs do: their folders went with them.
        EXPECT_TRUE(fs::is_empty(run.temp)) << Listing(run.temp);
    }
}

}  // namespace
}  // namespace kx
