// For tests: another program that takes a file's lock and keeps it.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "path/file_lock.h"

extern char** environ;

namespace kx::testing {

/// flock(1) holding the lock of a file (see FileLock) in a process group of its own, until the
/// test lets it go (Release) or ends.
class OtherProgramHoldingLock {
public:
    /// Starts it and waits (at most 20 s) until it holds the lock; Holds() says whether it does.
    explicit OtherProgramHoldingLock(const std::filesystem::path& file) {
        std::vector<std::string> texts = {"flock", "--close", FileLock::LockPath(file).string(), "sleep", "600"};
        std::vector<char*> argv;
        for (std::string& t : texts) argv.push_back(t.data());
        argv.push_back(nullptr);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        const int spawned = posix_spawnp(&holder_, "flock", nullptr, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        if (spawned != 0) {
            holder_ = -1;
            return;
        }
        // Tried without a wait, until the other program has it (it is busy then).
        FileLock::Outcome outcome = FileLock::Outcome::Held;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        do {
            static_cast<void>(FileLock::Take(file, std::chrono::milliseconds(0), &outcome));
        } while (outcome != FileLock::Outcome::Busy && std::chrono::steady_clock::now() < until);
        holds_ = outcome == FileLock::Outcome::Busy;
    }
    ~OtherProgramHoldingLock() { Release(); }
    OtherProgramHoldingLock(const OtherProgramHoldingLock&) = delete;
    OtherProgramHoldingLock& operator=(const OtherProgramHoldingLock&) = delete;

    [[nodiscard]] bool Holds() const { return holds_; }

    /// Ends the other program: the lock is free once this returns.
    void Release() {
        if (holder_ <= 0) return;
        ::kill(-holder_, SIGKILL);
        ::waitpid(holder_, nullptr, 0);
        holder_ = -1;
        holds_ = false;
    }

private:
    pid_t holder_ = -1;
    bool holds_ = false;
};

}  // namespace kx::testing
