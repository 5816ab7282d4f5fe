// Start-up time of KXAuthor: from the start of the process to its main window shown with a
// document of 500 items. Each run is a process of its own under a virtual display (xvfb-run when
// no display is set), with empty settings; the times of ten runs are printed.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/kx_author_wx_app.h"
#include "shell/shell_test_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr int kRuns = 10;
constexpr int kItems = 500;

long long NowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// The program, which reports the time at which its main window is up and then closes it.
class TimedApp : public kx::KXAuthorWxApp {
public:
    bool OnInit() override {
        delete wxLog::SetActiveTarget(new wxLogStderr);
        if (!KXAuthorWxApp::OnInit()) return false;
        // Runs once the main loop has handled what the shown window asked for.
        CallAfter([this] {
            std::printf("shown_at_us=%lld items=%zu\n", NowMicroseconds(), GetDocument()->m_items.size());
            std::fflush(stdout);
            GetMainFrame()->Close(true);
        });
        return true;
    }
};

int RunChild(char** argv) {
    // argv: bench --child <program folder> <document>
    auto* app = new TimedApp;
    app->SetProgramFolder(argv[2]);
    app->SetArguments({argv[3]});
    wxApp::SetInstance(app);
    int wxArgc = 1;
    return wxEntry(wxArgc, argv) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) return RunChild(argv);
    if (std::getenv("DISPLAY") == nullptr) {
        std::string self = fs::read_symlink("/proc/self/exe").string();
        std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), self.data()};
        for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        ::execvp("xvfb-run", args.data());
        std::perror("xvfb-run");
        return 1;
    }

    // The support files and the main window's resources come from the build's program folder
    // (build/bin beside build/benchmarks) unless the caller names another.
    if (std::getenv("KX_TEST_PROGRAM_DIR") == nullptr) {
        const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
        ::setenv("KX_TEST_PROGRAM_DIR", bin.c_str(), 1);
    }
    kx::testing::RunFolder root("bench");
    const fs::path program = root.Sub("program");
    kx::testing::MakeProgramFolder(program);
    const fs::path document = root.Path() / "bench500.kxa";
    kx::testing::WriteDocumentWithItems(document, kItems - 1);  // the Root and 499 items

    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const fs::path config = root.Sub("config" + std::to_string(run));
        kx::testing::ScopedEnv configHome("XDG_CONFIG_HOME", config.string());
        int out[2];
        if (::pipe(out) != 0) return 1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string self = fs::read_symlink("/proc/self/exe").string();
        std::string programText = program.string();
        std::string documentText = document.string();
        char* args[] = {self.data(), const_cast<char*>("--child"), programText.data(), documentText.data(), nullptr};
        pid_t child = 0;
        const long long start = NowMicroseconds();
        if (posix_spawn(&child, self.c_str(), &actions, nullptr, args, environ) != 0) return 1;
        ::close(out[1]);
        std::string text;
        char buffer[256];
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
        ::close(out[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        long long shown = 0;
        std::size_t items = 0;
        if (std::sscanf(text.c_str(), "shown_at_us=%lld items=%zu", &shown, &items) != 2 || items != kItems) {
            std::fprintf(stderr, "run %d failed: %s\n", run, text.c_str());
            return 1;
        }
        times.push_back(static_cast<double>(shown - start) / 1000.0);
    }
    std::sort(times.begin(), times.end());
    std::printf("KXAuthor start-up, %d items, %d runs: min %.1f ms, median %.1f ms, max %.1f ms\n", kItems,
                kRuns, times.front(), times[times.size() / 2], times.back());
    return 0;
}
