/*
 * Leaves the wait for another program's file lock to a detached thread, which shares ownership of
 * the state and so keeps it alive until the thread ends.
 */
#include "profile/lock_wait.h"

#include <thread>
#include <utility>

#include "path/file_lock.h"

namespace kx {

void WaitForLockAndStore(const std::shared_ptr<LockWaitState>& state, std::filesystem::path target) {
    state->waitingForLock = true;
    std::thread([state, target = std::move(target)]() mutable {
        for (;;) {
            // Blocks before the mutex is taken, so its other users can go on meanwhile.
            const std::optional<FileLock> lock = FileLock::WaitFor(target);
            const std::lock_guard<std::recursive_mutex> held(state->mutex);
            const bool store = lock && !state->closed && state->HasUnstored();
            const std::optional<std::filesystem::path> now = store ? state->LockedFile() : std::nullopt;
            if (now && *now != target) {
                target = *now;
                // lock and held both leave their scope here, so the next pass waits without the
                // mutex.
                continue;
            }
            if (now) state->StoreLocked(target);
            state->waitingForLock = false;
            state->lockWaitOver.notify_all();
            return;
        }
    }).detach();
}

}  // namespace kx
