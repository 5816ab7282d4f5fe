// Test helpers that any of the programs' GUI tests share: menu commands run and queried as the
// menu does, a main() that runs each case in a process of its own, and a main() for tests that
// need only the toolkit.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <wx/gdicmn.h>

class wxUIActionSimulator;
class wxTopLevelWindow;
class wxWindow;

namespace kx::testing {

/// Moves the real pointer from one screen point to another in a few steps, as a hand does, each
/// step reached at the display before the next (a held button stays held).
void SlideMouse(wxUIActionSimulator& mouse, wxPoint from, wxPoint to);

/// Where the toolkit's top-level window stands as the author sees it, its window manager's frame
/// (title bar and borders) included, once the display shows it placed: mapped by the display,
/// framed where a window manager runs (KX_WINDOW_MANAGER_PID), and read the same twice in a row;
/// empty when it does not come so within a minute.
[[nodiscard]] wxRect PlacedFrameOnScreen(void* window);

/// Waits as a person does before acting on a window that has just opened: until the display shows
/// it (framed where a window manager runs), at the size it was made with (hasItsSize) and laid
/// out for that size. Under a window manager the toolkit lays a new window out for a passing size
/// or two first (a sliver, then the menu bar's width, on the screen a moment under load); a drop
/// or a click aimed at it meanwhile lands where the author never saw anything. A window iconised
/// from the start, or by the window manager as it takes it, is not waited for; one that does not
/// stand so within a minute fails the case.
void WaitUntilShownAtItsSize(wxTopLevelWindow& window, const std::function<bool()>& hasItsSize);

/// Runs command id on window (a main window) as its menu does.
void RunMenuCommand(wxWindow& window, int id);
/// Whether the update handlers of window (a main window) enable command id.
[[nodiscard]] bool IsMenuCommandEnabled(wxWindow& window, int id);

/// Each case starts the program once, and a program starts once per process: without a
/// filter, every case runs in a child process of its own, with a temporary folder ($TMPDIR) of
/// its own that is removed after it (what it left there is told); the processes the case
/// started and left running are ended before, so that none writes there afterwards. Stopped by
/// TERM or INT, the run kills the case running, ends the same way and gives 128 + the signal;
/// killed, it takes the case's process with it. KX_CASES (GoogleTest's filter patterns) takes
/// only some of the cases, as the shards do. The main() of a GUI test.
int RunEachCaseInItsOwnProcess(int argc, char** argv);

/// How a case run in a process of its own ended.
struct CaseRun {
    /// Whether the process ended by itself within the limit (else it was killed).
    bool ended = false;
    /// Its exit code when it ended by exiting (-1 when a signal ended it).
    int exitCode = -1;
    /// What it wrote to its standard output and error.
    std::string output;
};

/// Runs the case name ("Suite.Case", disabled ones too) of this test binary in a new process,
/// with the variables env added to the environment, and waits for it at most limit; after the
/// limit the process and everything it started are killed. The process is started afresh, not
/// forked: the toolkit's libraries start threads when they load, and a forked copy of a process
/// with threads may wait forever on a lock one of them held. Its output is kept in outputFile.
[[nodiscard]] CaseRun RunCaseInNewProcess(const std::string& name,
                                          const std::vector<std::pair<std::string, std::string>>& env,
                                          std::chrono::seconds limit, const std::filesystem::path& outputFile);

/// The start of RunCaseInNewProcess: the case's process id (a negative error number when it
/// could not be started), for a test that acts on the process while the case runs. With a
/// launcher (a program and its arguments, as "unshare", "--pid", "--fork"), the launcher is
/// started with the test binary's command after its own arguments.
[[nodiscard]] pid_t StartCaseInNewProcess(const std::string& name,
                                          const std::vector<std::pair<std::string, std::string>>& env,
                                          const std::filesystem::path& outputFile,
                                          const std::vector<std::string>& launcher = {});
/// The end of RunCaseInNewProcess: waits for the case started so at most limit.
[[nodiscard]] CaseRun WaitForCase(pid_t child, std::chrono::seconds limit, const std::filesystem::path& outputFile);

/// Runs the cases inside a plain application of the toolkit, for tests of windows and controls
/// that need no program. The main() of such a GUI test.
int RunCasesInPlainApp(int argc, char** argv);
/// Runs body inside a running event loop, as a command runs in the program's main loop (the
/// cases of RunCasesInPlainApp run outside any).
void InRunningLoop(const std::function<void()>& body);

/// For the object's life, count threads of this process (eight unless told) spin without a
/// pause, as other programs busy beside the author's keep a loaded machine's cores.
class BusyLoops {
public:
    explicit BusyLoops(unsigned count = 8);
    ~BusyLoops();
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> loops_;
};

}  // namespace kx::testing
