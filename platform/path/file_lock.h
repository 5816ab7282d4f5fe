// A lock beside a file that serialises the read-change-write of that file across processes.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

namespace kx {

/// How a wait for a lock that another program holds passes between two tries on the thread that
/// waits: a window that tells the wait, the windows painting meanwhile, and a way for the author to
/// give it up. Without one, the wait only sleeps.
class LockWaitPauses {
public:
    virtual ~LockWaitPauses() = default;
    /// Waits pause; waited of the wait's bound has passed. False when the author gave the wait up.
    virtual bool Pause(std::chrono::milliseconds pause, std::chrono::milliseconds waited,
                       std::chrono::milliseconds bound) = 0;
    /// The wait is over (the lock taken, or given up); called only after a pause.
    virtual void EndWait() = 0;
};

/// Holds an exclusive lock (flock) on "<file>.lock" beside a file for its lifetime. Every program
/// that reads a file, changes it and writes it back takes this lock around the three steps, so
/// that no change of another program is lost in between. The lock goes with the process: a
/// program that is killed holds nothing.
class FileLock {
public:
    /// How long a lock another program holds is waited for by default: it holds it for one
    /// store only.
    static constexpr std::chrono::milliseconds kWait{5000};

    /// Why Take gave no lock, or that the lock it gave locks nothing.
    enum class Outcome {
        Held,       ///< the lock is held
        NoLocks,    ///< the file system takes no locks: the lock holds nothing (stores go on as before)
        Busy,       ///< another program held it for longer than the wait
        NotOpened,  ///< the lock file could not be made nor opened
        GivenUp,    ///< the author gave the wait up (LockWaitPauses::Pause)
    };

    /// The lock of file, made beside it when missing (its folder too). A lock file that can only
    /// be read (left by a run under another user) serves as well. Nothing when another program
    /// held it for longer than wait, or the lock file could not be opened; where the file system
    /// takes no locks, a lock that holds nothing (see HoldsLock). outcome, when given, says which.
    [[nodiscard]] static std::optional<FileLock> Take(const std::filesystem::path& file,
                                                      std::chrono::milliseconds wait = kWait,
                                                      Outcome* outcome = nullptr);
    /// Takes the lock (flock) of the open file fd itself, waiting at most wait for another program
    /// that holds it, between tries through pauses (a plain sleep where none is given). Held,
    /// NoLocks, Busy, GivenUp, or NotOpened for any other failure. The lock goes with the file's
    /// last descriptor.
    [[nodiscard]] static Outcome LockOpenFile(int fd, std::chrono::milliseconds wait, LockWaitPauses* pauses = nullptr);
    /// Waits for the lock of file as long as another program holds it (for a thread of its own:
    /// it blocks). Nothing only when the lock file cannot be opened or the lock taken.
    [[nodiscard]] static std::optional<FileLock> WaitFor(const std::filesystem::path& file);
    /// The lock file that serves file.
    [[nodiscard]] static std::filesystem::path LockPath(const std::filesystem::path& file);

    /// False where the file system takes no locks: this object then holds nothing.
    [[nodiscard]] bool HoldsLock() const { return held_; }

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    FileLock(int fd, bool held) : fd_(fd), held_(held) {}
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace kx
