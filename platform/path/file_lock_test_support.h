// For tests: another program that takes a file's lock and keeps it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "path/file_lock.h"

extern char** environ;

namespace kx::testing {

/// flock(1) holding the lock of a file (see FileLock) in a process group of its own, until the
/// test lets it go (Release) or ends, however it ends (killed, crashed): what it runs holding
/// the lock reads until the end of a pipe only the test's process holds the other end of.
class OtherProgramHoldingLock {
public:
    /// Which lock it takes: the one beside the file (FileLock), or that of the file itself, as a
    /// write in place takes it.
    enum class Of { LockFile, FileItself };

    /// Starts it and waits (at most 20 s) until it holds the lock; Holds() says whether it does.
    explicit OtherProgramHoldingLock(const std::filesystem::path& file, Of of = Of::LockFile) {
        const std::filesystem::path locked = of == Of::LockFile ? FileLock::LockPath(file) : file;
        std::vector<std::string> texts = {"flock", "--close", locked.string(), "cat"};
        std::vector<char*> argv;
        for (std::string& t : texts) argv.push_back(t.data());
        argv.push_back(nullptr);
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        const int spawned = posix_spawnp(&holder_, "flock", &actions, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[0]);
        if (spawned != 0) {
            ::close(ends[1]);
            holder_ = -1;
            return;
        }
        alive_ = ends[1];
        // Tried without a wait, until the other program has it (it is busy then).
        FileLock::Outcome outcome = FileLock::Outcome::Held;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        do {
            if (of == Of::LockFile) {
                static_cast<void>(FileLock::Take(file, std::chrono::milliseconds(0), &outcome));
            } else {
                const int fd = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC);
                outcome = fd < 0 ? FileLock::Outcome::NotOpened : FileLock::LockOpenFile(fd, std::chrono::milliseconds(0));
                if (fd >= 0) ::close(fd);
            }
        } while (outcome != FileLock::Outcome::Busy && std::chrono::steady_clock::now() < until);
        holds_ = outcome == FileLock::Outcome::Busy;
    }
    ~OtherProgramHoldingLock() { Release(); }
    OtherProgramHoldingLock(const OtherProgramHoldingLock&) = delete;
    OtherProgramHoldingLock& operator=(const OtherProgramHoldingLock&) = delete;

    [[nodiscard]] bool Holds() const { return holds_; }

    /// Ends the other program: the lock is free once this returns.
    void Release() {
        if (alive_ >= 0) ::close(alive_);
        alive_ = -1;
        if (holder_ <= 0) return;
        ::kill(-holder_, SIGKILL);
        ::waitpid(holder_, nullptr, 0);
        holder_ = -1;
        holds_ = false;
    }

private:
    pid_t holder_ = -1;
    /// The end of the pipe the holder reads until it ends.
    int alive_ = -1;
    bool holds_ = false;
};

}  // namespace kx::testing
