#include "gui/gui_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/event.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "gui/event_pump.h"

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

/// The folder of one case's process, made before it starts and removed after it ends, however
/// it ended (a crash, a kill, an _exit skip the case's own clean-up): the case's temporary
/// folder, and the home of its session bus beside it.
class CaseTemp {
public:
    CaseTemp() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "kx_case_XXXXXX").string();
        if (ec || ::mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern;
        std::filesystem::create_directory(Temp(), ec);
        std::filesystem::create_directory(BusHome(), ec);
    }
    ~CaseTemp() { (void)Remove(); }
    CaseTemp(const CaseTemp&) = delete;
    CaseTemp& operator=(const CaseTemp&) = delete;

    /// The case's $TMPDIR; empty when there is none.
    [[nodiscard]] std::filesystem::path Temp() const { return folder_.empty() ? folder_ : folder_ / "tmp"; }
    /// The home folder of the case's session bus and its services; empty when there is none.
    [[nodiscard]] std::filesystem::path BusHome() const { return folder_.empty() ? folder_ : folder_ / "bus"; }

    /// What the case left in its temporary folder, told on the error output.
    void TellLeft(const std::string& name) const {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(Temp(), ec), end; !ec && it != end; it.increment(ec)) {
            std::fprintf(stderr, "%s: left in the temporary folder: %s\n", name.c_str(),
                         it->path().filename().c_str());
        }
    }

    /// Removes the folder, once no process of the case is left to write there; false, told,
    /// when it is still there afterwards.
    bool Remove() {
        if (folder_.empty()) return true;
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        const bool gone = !ec && !std::filesystem::exists(folder_, ec) && !ec;
        if (!gone) std::fprintf(stderr, "could not remove %s\n", folder_.c_str());
        folder_.clear();
        return gone;
    }

private:
    std::filesystem::path folder_;
};

/// A session bus of one case's own, whose services keep their files in the case's folder and
/// end with the case. A program that finds no bus gets one started for it on the
/// display, which outlives the case: the services it starts (the settings' store, the
/// accessibility bus) write into the folders of whichever case started it, after that case's
/// folder was removed. None is started where the environment names a bus already (a test run
/// inside a bus of its own); Address() is empty then, and when the bus could not be started.
class CaseBus {
public:
    /// The bus has folder as its home, and its socket there.
    explicit CaseBus(const std::filesystem::path& folder) {
        const char* given = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if ((given != nullptr && *given != '\0') || folder.empty()) return;
        std::error_code ec;
        std::filesystem::create_directories(folder / "runtime", ec);
        std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all, ec);
        // The bus and what it starts see a home and folders of their own, in the case's folder.
        std::vector<std::string> texts = {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=3",
                                          "--address=unix:tmpdir=" + folder.string()};
        const std::size_t arguments = texts.size();
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            const std::string variable = entry.substr(0, entry.find('='));
            if (variable == "HOME" || variable == "TMPDIR" || variable == "DBUS_SESSION_BUS_ADDRESS" ||
                variable.rfind("XDG_", 0) == 0) {
                continue;
            }
            texts.push_back(entry);
        }
        texts.push_back("HOME=" + folder.string());
        texts.push_back("XDG_RUNTIME_DIR=" + (folder / "runtime").string());
        texts.push_back("TMPDIR=" + folder.string());
        std::vector<char*> argv, envp;
        for (std::size_t i = 0; i < arguments; ++i) argv.push_back(texts[i].data());
        argv.push_back(nullptr);
        for (std::size_t i = arguments; i < texts.size(); ++i) envp.push_back(texts[i].data());
        envp.push_back(nullptr);

        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
        // What the bus and its services say is no case's output.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = ::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        if (spawned != 0) {
            pid_ = -1;
            ::close(ends[0]);
            std::fprintf(stderr, "no session bus of the case's own: dbus-daemon could not be started\n");
            return;
        }
        // The address comes as one line once the bus listens; a bus that fails closes the pipe.
        // The limit only bounds a failure on a loaded machine.
        std::string line;
        pollfd wait = {ends[0], POLLIN, 0};
        char c = 0;
        while (::poll(&wait, 1, 60000) > 0 && ::read(ends[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(ends[0]);
        if (c == '\n' && !line.empty()) {
            address_ = line;
        } else {
            std::fprintf(stderr, "no session bus of the case's own: dbus-daemon gave no address\n");
            End();
        }
    }
    ~CaseBus() { End(); }
    CaseBus(const CaseBus&) = delete;
    CaseBus& operator=(const CaseBus&) = delete;

    [[nodiscard]] const std::string& Address() const { return address_; }

    /// Ends the bus and waits for it; the services it started go as they lose it.
    void End() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string address_;
};

/// The processes whose parent is this process now, with their names.
std::vector<std::pair<pid_t, std::string>> ChildProcesses() {
    std::vector<std::pair<pid_t, std::string>> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string number = it->path().filename().string();
        if (number.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(it->path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // "pid (name) state ppid ...": the name may hold spaces, so it ends at the last ')'.
        const auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        char state = 0;
        int parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == ::getpid()) {
            found.emplace_back(std::stoi(number), line.substr(open + 1, close - open - 1));
        }
    }
    return found;
}

/// Waits until every process that the case left running has ended: this process is their
/// subreaper, so what outlives its parent (the web view's helper processes, the services of
/// the case's bus) comes to it. A helper writes its files as it ends, so the case's folder is
/// looked at and removed only after. What still runs after limit is killed, its name told;
/// false then.
bool WaitForLeftProcesses(const std::string& name, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const pid_t ended = ::waitpid(-1, nullptr, WNOHANG);
        if (ended < 0 && errno == ECHILD) return true;
        if (ended > 0) continue;
        if (std::chrono::steady_clock::now() >= end) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (const auto& [pid, command] : ChildProcesses()) {
        std::fprintf(stderr, "%s: still running %lld s after the case ended: %s\n", name.c_str(),
                     static_cast<long long>(limit.count()), command.c_str());
    }
    // Killed, their own children come here in turn.
    for (;;) {
        for (const auto& child : ChildProcesses()) ::kill(child.first, SIGKILL);
        if (::waitpid(-1, nullptr, 0) < 0 && errno == ECHILD) return false;
    }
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
    // What a case leaves running when it ends comes to this process, which waits for it.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    int failed = 0;
    int number = 0;
    const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < all.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *all.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            if (number++ % shard.total != shard.index) continue;
            const std::string name = std::string(suite.name()) + "." + suite.GetTestInfo(t)->name();
            const std::string filter = "--gtest_filter=" + name;
            // Each case has a temporary folder of its own: what it leaves there (a process of
            // the case killed, or ending without its clean-up) is told, and goes with the folder.
            CaseTemp temp;
            CaseBus bus(temp.BusHome());
            const pid_t child = ::fork();
            if (child == 0) {
                if (!temp.Temp().empty()) ::setenv("TMPDIR", temp.Temp().c_str(), 1);
                if (!bus.Address().empty()) ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), 1);
                ::execl("/proc/self/exe", argv[0], filter.c_str(), static_cast<char*>(nullptr));
                ::_exit(127);
            }
            int status = 0;
            const bool ended = child > 0 && ::waitpid(child, &status, 0) == child;
            bus.End();
            const bool endedAll = WaitForLeftProcesses(name, std::chrono::seconds(30));
            temp.TellLeft(name);
            const bool removed = temp.Remove();
            if (!endedAll || !removed) ++failed;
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

void SlideMouse(wxUIActionSimulator& mouse, wxPoint from, wxPoint to) {
    constexpr int kSteps = 6;
    for (int step = 1; step <= kSteps; ++step) {
        const wxPoint at(from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps);
        mouse.MouseMove(at);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        RunEventsUntil([&] { return wxGetMousePosition() == at || std::chrono::steady_clock::now() >= end; });
    }
}

}  // namespace kx::testing
