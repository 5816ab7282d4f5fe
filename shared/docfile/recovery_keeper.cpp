#include "docfile/recovery_keeper.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "document/kx_author_app.h"

namespace kx {

/// What the keeper and its thread share; the thread holds it too, so that a thread left to end
/// a slow write on its own after the keeper went still has it.
struct RecoveryKeeper::Shared {
    mutable std::mutex mutex;
    std::condition_variable changed;
    struct Bytes {
        std::string bytes;
        RecoveryOrigin origin;
    };
    std::optional<Bytes> waiting;
    /// A removal asked for, or under way.
    bool dropWanted = false;
    bool stop = false;
    bool ended = false;
    bool busy = false;
    /// Whether the copy holds the last bytes handed.
    bool current = false;
    /// Whether the write of the last bytes handed failed (none handed since).
    bool failed = false;
    unsigned long writes = 0;
    /// The copy's folder and origin, as the thread last left them.
    std::filesystem::path folder;
    RecoveryOrigin origin;
    std::chrono::system_clock::time_point written{};
    std::function<void(int)> onFirstFailure;
    bool failureTold = false;
    /// Used by the thread only.
    OwnRecoveryCopy copy;

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return waiting || dropWanted || stop; });
            if (dropWanted) {
                busy = true;
                lock.unlock();
                copy.Remove();
                lock.lock();
                busy = false;
                dropWanted = false;
                folder.clear();
                current = false;
            } else if (waiting) {
                Bytes next = std::move(*waiting);
                waiting.reset();
                busy = true;
                lock.unlock();
                const bool ok = copy.Write(next.bytes, next.origin);
                lock.lock();
                busy = false;
                folder = copy.Folder();
                if (ok) {
                    origin = std::move(next.origin);
                    written = std::chrono::system_clock::now();
                }
                // Bytes handed meanwhile, or a removal asked for, are not in the copy.
                current = ok && !waiting && !dropWanted;
                failed = !ok && !waiting && !dropWanted;
                if (ok) ++writes;
                if (!ok && !failureTold && onFirstFailure) {
                    failureTold = true;
                    onFirstFailure(copy.LastError());
                }
            } else {
                // Stopped with nothing left to do: the copy is let go now, not when the thread's
                // share goes.
                copy.LetGo();
                ended = true;
                changed.notify_all();
                return;
            }
            changed.notify_all();
        }
    }
};

RecoveryKeeper::RecoveryKeeper(std::chrono::milliseconds endWait) : m_shared(std::make_shared<Shared>()), m_endWait(endWait) {
    std::thread([shared = m_shared] { shared->Run(); }).detach();
}

RecoveryKeeper::~RecoveryKeeper() {
    std::unique_lock lock(m_shared->mutex);
    m_shared->stop = true;
    m_shared->waiting.reset();
    m_shared->changed.notify_all();
    // No end waits for a slow write: the thread ends it on its own, and what it wrote stays.
    if (m_shared->busy && !m_shared->dropWanted) return;
    // A removal asked for follows the write under way (the first copy gets its name only when
    // it is written): the thread does both, and the end waits for them within its bound.
    m_shared->changed.wait_for(lock, m_endWait, [this] { return m_shared->ended; });
}

void RecoveryKeeper::Keep(std::string bytes, RecoveryOrigin origin) {
    const std::lock_guard lock(m_shared->mutex);
    m_shared->waiting = Shared::Bytes{std::move(bytes), std::move(origin)};
    m_shared->failed = false;
    // A removal asked for is done first (the thread does it before any write): the material
    // given up never stays under the copy that follows.
    m_shared->current = false;
    m_shared->changed.notify_all();
}

void RecoveryKeeper::Drop() {
    const std::lock_guard lock(m_shared->mutex);
    m_shared->waiting.reset();
    m_shared->dropWanted = true;
    m_shared->current = false;
    m_shared->failed = false;
    m_shared->changed.notify_all();
}

std::optional<std::filesystem::path> RecoveryKeeper::WaitWritten(std::chrono::steady_clock::time_point until,
                                                                  bool* failed) {
    std::unique_lock lock(m_shared->mutex);
    m_shared->changed.wait_until(lock, until, [this] {
        return !m_shared->waiting && !m_shared->dropWanted && !m_shared->busy;
    });
    if (failed != nullptr) *failed = m_shared->failed && !m_shared->waiting && !m_shared->busy;
    if (!m_shared->current || m_shared->folder.empty()) return std::nullopt;
    return m_shared->folder;
}

std::optional<RecoveryKeeper::Kept> RecoveryKeeper::Current() const {
    const std::lock_guard lock(m_shared->mutex);
    if (!m_shared->current || m_shared->busy || m_shared->folder.empty()) return std::nullopt;
    return Kept{m_shared->folder, m_shared->origin, m_shared->written};
}

std::optional<RecoveryKeeper::Kept> RecoveryKeeper::LastWritten() const {
    const std::lock_guard lock(m_shared->mutex);
    // A copy asked to go is of a material saved or given up: no end tells it as kept.
    if (m_shared->folder.empty() || m_shared->writes == 0 || m_shared->dropWanted) return std::nullopt;
    return Kept{m_shared->folder, m_shared->origin, m_shared->written};
}

void RecoveryKeeper::SetOnFirstFailure(std::function<void(int error)> told) {
    const std::lock_guard lock(m_shared->mutex);
    m_shared->onFirstFailure = std::move(told);
}

unsigned long RecoveryKeeper::Writes() const {
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->writes;
}

RecoveryOrigin OriginOfSave(const SaveBytes& save) {
    // A save of the copy later asks when the author's file holds other bytes than the ones this
    // save found there.
    return {save.targetText, CKXAuthorApp::GetFileName(save.targetText, false),
            save.relativeToTarget ? save.targetText : std::string(), save.replacedDigest, save.kind};
}

std::optional<std::filesystem::path> KeepSave(RecoveryKeeper& keeper, const SaveBytes& save,
                                              std::chrono::steady_clock::time_point until) {
    keeper.Keep(*save.bytes, OriginOfSave(save));
    return keeper.WaitWritten(until);
}

}  // namespace kx
