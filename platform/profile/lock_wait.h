// Writes kept in memory while another program holds the lock of their file, and the thread that
// waits for that lock and stores them as soon as it is free: the one rule of every settings
// store of the program.
#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

namespace kx {

/// What a store that keeps writes waiting for another program's lock shares with its thread
/// that waits for the lock. Every member is used under mutex; the thread calls the store's own
/// steps (LockedFile, HasUnstored, StoreLocked) with mutex held.
class LockWaitState {
public:
    virtual ~LockWaitState() = default;

    std::recursive_mutex mutex;
    /// Signalled when the thread that waits for the lock is done.
    std::condition_variable_any lockWaitOver;
    /// Whether a thread waits for the lock, and whether the store was closed (the thread then
    /// stores nothing).
    bool waitingForLock = false;
    bool closed = false;

    /// The file whose lock the store takes, as it stands now (where a link leads, say); nothing
    /// when there is none.
    [[nodiscard]] virtual std::optional<std::filesystem::path> LockedFile() const = 0;
    /// Whether writes wait to be stored.
    [[nodiscard]] virtual bool HasUnstored() const = 0;
    /// Stores what waits into target, whose lock is held.
    virtual void StoreLocked(const std::filesystem::path& target) = 0;

    /// Waits, with mutex held through held, until no thread waits for the lock or until.
    void WaitForLockThread(std::unique_lock<std::recursive_mutex>& held, std::chrono::steady_clock::time_point until) {
        lockWaitOver.wait_until(held, until, [this] { return !waitingForLock; });
    }
};

/// Waits for the lock of target on a thread of its own (no tries meanwhile: it blocks until the
/// other program lets it go or ends) and then stores what waits, unless the store was closed.
/// A file that LockedFile gives elsewhere meanwhile is followed: the writes go where it leads
/// when they are stored. The caller holds state->mutex.
void WaitForLockAndStore(const std::shared_ptr<LockWaitState>& state, std::filesystem::path target);

}  // namespace kx
