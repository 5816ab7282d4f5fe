#include "gui/gui_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fnmatch.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/event.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>

#include "gui/event_pump.h"
#include "gui/gtk_calls.h"

extern char** environ;

namespace kx::testing {
namespace {

struct Shard {
    int total = 1;
    int index = 0;
};

/// The share of the cases given to this run by GoogleTest's sharding variables, which are then
/// taken away so that the processes of single cases run their case whatever its number.
Shard TakeShardOfRun() {
    Shard shard;
    const char* total = std::getenv("GTEST_TOTAL_SHARDS");
    const char* index = std::getenv("GTEST_SHARD_INDEX");
    if (total != nullptr && index != nullptr) {
        const int t = std::atoi(total);
        const int i = std::atoi(index);
        if (t > 0 && i >= 0 && i < t) shard = {t, i};
    }
    ::unsetenv("GTEST_TOTAL_SHARDS");
    ::unsetenv("GTEST_SHARD_INDEX");
    return shard;
}

/// Whether the run takes the case of name, by KX_CASES: patterns as GoogleTest's filter has them
/// ("A.*:B.*-C.x": the cases matching one before the '-' and none after it). Without it, every
/// case. A test whose cases need the machine to themselves (busy loops beside the program) runs
/// them as a CTest test of their own, and the rest beside the other tests.
bool TakenByTheRun(const std::string& name) {
    const char* cases = std::getenv("KX_CASES");
    if (cases == nullptr || *cases == '\0') return true;
    const std::string filter = cases;
    const std::size_t minus = filter.find('-');
    const auto matchesOne = [&name](const std::string& patterns) {
        std::size_t begin = 0;
        while (begin <= patterns.size()) {
            const std::size_t end = std::min(patterns.find(':', begin), patterns.size());
            const std::string pattern = patterns.substr(begin, end - begin);
            if (!pattern.empty() && ::fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
            begin = end + 1;
        }
        return false;
    };
    const std::string positive = filter.substr(0, minus);
    const bool taken = positive.empty() || matchesOne(positive);
    return taken && (minus == std::string::npos || !matchesOne(filter.substr(minus + 1)));
}

/// A temporary folder of one case's process, made before it starts and removed after it ends,
/// however it ended (a crash, a kill, an _exit skip the case's own clean-up).
class CaseTemp {
public:
    CaseTemp() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "kx_case_XXXXXX").string();
        if (!ec && ::mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
    }
    ~CaseTemp() {
        if (folder_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        if (ec) std::fprintf(stderr, "could not remove %s: %s\n", folder_.c_str(), ec.message().c_str());
    }
    CaseTemp(const CaseTemp&) = delete;
    CaseTemp& operator=(const CaseTemp&) = delete;

    [[nodiscard]] const std::filesystem::path& Folder() const { return folder_; }

    /// What the case left in the folder, told on the error output.
    void TellLeft(const std::string& name) const {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
            std::fprintf(stderr, "%s: left in the temporary folder: %s\n", name.c_str(),
                         it->path().filename().c_str());
        }
    }

private:
    std::filesystem::path folder_;
};

/// The processes whose parent is this process, living or not yet waited for.
std::vector<pid_t> OwnChildren() {
    std::vector<pid_t> found;
    const pid_t self = ::getpid();
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(it->path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // "pid (comm) state ppid ...": the name may hold spaces and brackets, so it ends at the last ')'.
        const auto close = line.rfind(')');
        char state = 0;
        int parent = 0;
        if (close == std::string::npos || std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) != 2) continue;
        if (parent == self) found.push_back(static_cast<pid_t>(std::stoi(name)));
    }
    return found;
}

/// Ends every process a case left behind once its own process has ended: the helper processes
/// of its web view, which write their storage when they see the program go, and whatever they
/// started. This process is their reaper (PR_SET_CHILD_SUBREAPER), so each of them, however far
/// down it was started, becomes a child of it as its parent ends; a child ended and waited for
/// can write nothing more into the case's folder. Nothing is waited for but the kills.
void EndWhatTheCaseLeft() {
    for (std::vector<pid_t> children = OwnChildren(); !children.empty(); children = OwnChildren()) {
        for (const pid_t child : children) ::kill(child, SIGKILL);
        for (const pid_t child : children) ::waitpid(child, nullptr, 0);
    }
}

/// The signal that stopped the run of the cases (TERM, INT), 0 while none has.
volatile std::sig_atomic_t stoppedBy = 0;

void TakeStop(int signal) { stoppedBy = signal; }

/// Has TERM and INT stop the run: they end the wait for the case's process instead of ending
/// this one, so that the case, what it left and its folder still go (see RunEachCaseInItsOwnProcess).
void StopOnTermAndInt() {
    struct sigaction action {};
    action.sa_handler = TakeStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: the wait ends at the signal
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

}  // namespace

void RunMenuCommand(wxWindow& window, int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(command);
}

bool IsMenuCommandEnabled(wxWindow& window, int id) {
    wxUpdateUIEvent update(id);
    update.SetEventObject(&window);
    window.ProcessWindowEvent(update);
    return update.GetEnabled();
}

int RunEachCaseInItsOwnProcess(int argc, char** argv) {
    // The preview's web process paints with the CPU: its GPU painting on the virtual display's
    // software renderer has crashed the web process, leaving the preview loading for good.
    ::setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", 0);
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(filter) != "*") return RUN_ALL_TESTS();
    // A sharded run (GoogleTest's variables) takes every total-th case from index on, as
    // GoogleTest would; each case's own process runs it whole.
    const Shard shard = TakeShardOfRun();
    // What a case starts stays below this process when its parent ends, so that it can be ended
    // with the case (see EndWhatTheCaseLeft).
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    // Stopped (TERM, INT: the run given up), the case running is killed and ended as any other,
    // and the run ends with the signal's status; killed, this process takes the case with it.
    StopOnTermAndInt();
    const pid_t harness = ::getpid();
    int failed = 0;
    int number = 0;
    const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < all.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *all.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const std::string name = std::string(suite.name()) + "." + suite.GetTestInfo(t)->name();
            if (!TakenByTheRun(name) || number++ % shard.total != shard.index) continue;
            const std::string filter = "--gtest_filter=" + name;
            // Each case has a temporary folder of its own: what it leaves there (a process of
            // the case killed, or ending without its clean-up) is told, and goes with the folder.
            const CaseTemp temp;
            const pid_t child = ::fork();
            if (child == 0) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (::getppid() != harness) ::_exit(127);
                if (!temp.Folder().empty()) ::setenv("TMPDIR", temp.Folder().c_str(), 1);
                ::execl("/proc/self/exe", argv[0], filter.c_str(), static_cast<char*>(nullptr));
                ::_exit(127);
            }
            int status = 0;
            bool ended = false;
            while (child > 0 && stoppedBy == 0) {
                const pid_t waited = ::waitpid(child, &status, 0);
                if (waited == child) ended = true;
                if (waited == child || errno != EINTR) break;
            }
            if (child > 0 && !ended && stoppedBy != 0) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
            }
            EndWhatTheCaseLeft();
            if (stoppedBy != 0) {
                std::fprintf(stderr, "%s: stopped by signal %d\n", name.c_str(), static_cast<int>(stoppedBy));
                return 128 + stoppedBy;
            }
            temp.TellLeft(name);
            if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                ++failed;
                // A case that ends badly after its own report (at the program's exit) says how.
                if (child > 0 && WIFSIGNALED(status)) {
                    std::fprintf(stderr, "%s.%s: ended by signal %d\n", suite.name(), suite.GetTestInfo(t)->name(),
                                 WTERMSIG(status));
                } else if (child > 0 && WIFEXITED(status)) {
                    std::fprintf(stderr, "%s.%s: exit status %d\n", suite.name(), suite.GetTestInfo(t)->name(),
                                 WEXITSTATUS(status));
                }
            }
        }
    }
    // A choice of cases (KX_CASES) that takes none is a mistake of the test's set-up (a case
    // renamed), never a pass.
    if (number == 0 && std::getenv("KX_CASES") != nullptr) {
        std::fprintf(stderr, "KX_CASES takes none of the program's cases\n");
        return 1;
    }
    return failed == 0 ? 0 : 1;
}

pid_t StartCaseInNewProcess(const std::string& name, const std::vector<std::pair<std::string, std::string>>& env,
                            const std::filesystem::path& outputFile, const std::vector<std::string>& launcher) {
    std::vector<std::string> texts = launcher;
    std::error_code ec;
    // A launcher starts the binary by its own path: "/proc/self/exe" would be the launcher.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    texts.push_back(launcher.empty() || ec ? std::string("/proc/self/exe") : self.string());
    texts.push_back("--gtest_filter=" + name);
    texts.push_back("--gtest_also_run_disabled_tests");
    const std::size_t arguments = texts.size();
    for (char** e = environ; *e != nullptr; ++e) texts.emplace_back(*e);
    for (const auto& [variable, value] : env) texts.push_back(variable + "=" + value);
    std::vector<char*> argv, envp;
    for (std::size_t i = 0; i < arguments; ++i) argv.push_back(texts[i].data());
    argv.push_back(nullptr);
    for (std::size_t i = arguments; i < texts.size(); ++i) envp.push_back(texts[i].data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // A group of its own, so that what it starts (the browser's processes) goes with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = -1;
    const int spawned = ::posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -spawned;
}

CaseRun WaitForCase(pid_t child, std::chrono::seconds limit, const std::filesystem::path& outputFile) {
    CaseRun run;
    if (child <= 0) {
        run.output = "the case could not be started: " + std::to_string(-child);
        return run;
    }
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + limit;
    pid_t waited = 0;
    while ((waited = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (waited == child) {
        run.ended = true;
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    } else {
        ::kill(-child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    // Whatever the case left running in its group goes too.
    ::kill(-child, SIGKILL);
    std::ifstream in(outputFile);
    std::ostringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

CaseRun RunCaseInNewProcess(const std::string& name, const std::vector<std::pair<std::string, std::string>>& env,
                            std::chrono::seconds limit, const std::filesystem::path& outputFile) {
    return WaitForCase(StartCaseInNewProcess(name, env, outputFile), limit, outputFile);
}

int RunCasesInPlainApp(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}

void InRunningLoop(const std::function<void()>& body) {
    wxGUIEventLoop loop;
    wxTheApp->CallAfter([&] {
        body();
        loop.Exit();
    });
    loop.Run();
}

namespace {

/// Where window's frame stands on the screen, once the display shows the window (in a frame of
/// its window manager where one runs, KX_WINDOW_MANAGER_PID); false until then.
bool FramedOnScreen(void* window, wxRect& frame) {
    wxRect own;
    if (!ToolkitWindowFrameOnScreen(window, frame.x, frame.y, frame.width, frame.height) ||
        !ToolkitWindowOnScreen(window, own.x, own.y, own.width, own.height)) {
        return false;
    }
    // A window manager shows its windows in frames: one not framed yet is not placed yet.
    return std::getenv("KX_WINDOW_MANAGER_PID") == nullptr || frame != own;
}

}  // namespace

wxRect PlacedFrameOnScreen(void* window) {
    // The limit only bounds a failure: each read asks the display where the window is now.
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    wxRect before;
    bool placed = false;
    while (std::chrono::steady_clock::now() < end) {
        wxRect now;
        if (FramedOnScreen(window, now)) {
            if (placed && now == before) return now;
            placed = true;
            before = now;
        } else {
            placed = false;
        }
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}

void WaitUntilShownAtItsSize(wxTopLevelWindow& window, const std::function<bool()>& hasItsSize) {
    if (!window.IsShown() || window.IsIconized()) return;
    void* const handle = window.GetHandle();
    const auto shown = [handle, &hasItsSize] {
        wxRect frame;
        return hasItsSize() && ToolkitWindowLaidOutAtShownSize(handle) && FramedOnScreen(handle, frame);
    };
    // A window the window manager iconises as it takes it (one the author left iconised) is not
    // on the screen at all: there is nothing more to wait for.
    const auto done = [&window, &shown] { return window.IsIconized() || shown(); };
    // The limit only bounds a failure: each look asks the display how the window stands now.
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done() && std::chrono::steady_clock::now() < end) RunEventsFor(20);
    // A look at a window that never stood at its size is no look at what the author sees.
    if (!done()) {
        wxRect own;
        const bool onScreen = ToolkitWindowOnScreen(handle, own.x, own.y, own.width, own.height);
        ADD_FAILURE() << "the window did not stand on the screen at its size within a minute: its size is "
                      << window.GetSize().x << "x" << window.GetSize().y << ", on the screen "
                      << (onScreen ? std::to_string(own.width) + "x" + std::to_string(own.height) : "none");
    }
}

void SlideMouse(wxUIActionSimulator& mouse, wxPoint from, wxPoint to) {
    constexpr int kSteps = 6;
    for (int step = 1; step <= kSteps; ++step) {
        const wxPoint at(from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps);
        mouse.MouseMove(at);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        RunEventsUntil([&] { return wxGetMousePosition() == at || std::chrono::steady_clock::now() >= end; });
    }
}

BusyLoops::BusyLoops(unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        loops_.emplace_back([this] {
            volatile unsigned long spins = 0;
            while (!stop_.load(std::memory_order_relaxed)) spins = spins + 1;
        });
    }
}

BusyLoops::~BusyLoops() {
    stop_ = true;
    for (std::thread& loop : loops_) loop.join();
}

}  // namespace kx::testing
