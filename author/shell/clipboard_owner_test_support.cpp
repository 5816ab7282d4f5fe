/*
 * Starts the helper program with its output on a pipe and holds the constructor until the first
 * line arrives, the program ends or the time runs out. The destructor ends the program, which
 * gives up the clipboard with it.
 */
#include "shell/clipboard_owner_test_support.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace kx::testing {

ClipboardOwner::ClipboardOwner(const std::vector<std::string>& arguments) {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The parent closes its own write end after the spawn; otherwise a helper that died early
    // would give no end of file and the wait would last the full 30 seconds.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv{const_cast<char*>(KX_CLIPBOARD_OWNER)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, KX_CLIPBOARD_OWNER, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The program says "owned" once the display has it as the clipboard's owner; a busy machine
    // may take seconds to start it, a display that never answers ends the wait.
    std::string said;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (pid_ > 0 && said.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{out[0], POLLIN, 0};
        // The time left is worked out anew each round, so output arriving in pieces cannot stretch
        // the deadline.
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
        char chunk[64];
        const ssize_t count = ::read(out[0], chunk, sizeof chunk);
        if (count <= 0) break;
        said.append(chunk, static_cast<std::size_t>(count));
    }
    ::close(out[0]);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    owned_ = said.rfind("owned\n", 0) == 0;
}

ClipboardOwner::~ClipboardOwner() {
    // After a failed pipe or spawn pid_ is -1, and kill with -1 would signal every process the
    // user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // Waiting reaps the child, so no zombie is left and the helper is gone before the next test
    // step.
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

}  // namespace kx::testing
