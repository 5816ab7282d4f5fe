/*
 * Publishes the bytes of the save in progress to the rest of the program, and has them kept
 * elsewhere before a target file is overwritten in place. A save hands its bytes in through Held
 * or Made, names its temporary file with AllWritten, and ends with Saved. Written returns a copy
 * of what is published. One mutex guards the shared entry and the three installed functions, which
 * are copied under it and called after it is released.
 */
#include "docfile/save_under_way.h"

#include <mutex>
#include <utility>

namespace kx {
namespace {

std::mutex g_mutex;
std::optional<SaveBytes> g_written;
/// How a save's bytes are kept before a write in place (KeepBeforeWriteInPlace).
std::function<void(const SaveBytes&)> g_beginKeeping;
std::function<bool(const SaveBytes&)> g_waitKept;
std::function<void(const SaveBytes&)> g_keepingEnded;

}  // namespace

SaveUnderWay::SaveUnderWay(std::string targetText, std::string replacedDigest, RecoveryKind kind) {
    m_save.targetText = std::move(targetText);
    m_save.replacedDigest = std::move(replacedDigest);
    m_save.kind = kind;
    if (!Published()) return;
    const std::lock_guard lock(g_mutex);
    m_before = g_written;
}

SaveUnderWay::~SaveUnderWay() {
    std::function<void(const SaveBytes&)> ended;
    {
        const std::lock_guard lock(g_mutex);
        // Without Saved, this puts back the entry found at construction; after Saved, m_before is
        // empty and so nothing comes back.
        if (Published()) g_written = std::move(m_before);
        ended = g_keepingEnded;
    }
    // Called with the mutex released, so the function may itself call Written, which takes the
    // same non-recursive mutex.
    if (m_keptForInPlace && ended) ended(m_save);
}

void SaveUnderWay::Hold(std::shared_ptr<const std::string> bytes, bool relativeToTarget, std::uint64_t changes) {
    const std::lock_guard lock(g_mutex);
    m_save.bytes = std::move(bytes);
    // A temporary named earlier does not hold the new bytes.
    m_save.temporary.clear();
    m_save.relativeToTarget = relativeToTarget;
    m_save.changes = changes;
    if (Published()) g_written = m_save;
}

void SaveUnderWay::Held(std::shared_ptr<const std::string> bytes, std::uint64_t changes) {
    Hold(std::move(bytes), false, changes);
}

void SaveUnderWay::Made(std::shared_ptr<const std::string> bytes, std::uint64_t changes) {
    Hold(std::move(bytes), true, changes);
}

void SaveUnderWay::AllWritten(const std::filesystem::path& temporary) {
    const std::lock_guard lock(g_mutex);
    if (m_save.bytes) m_save.temporary = temporary;
    if (Published() && g_written) g_written->temporary = temporary;
}

void SaveUnderWay::Saved() {
    const std::lock_guard lock(g_mutex);
    if (!Published()) return;
    g_written.reset();
    m_before.reset();
}

void SaveUnderWay::MayWriteInPlace() {
    std::function<void(const SaveBytes&)> begin;
    SaveBytes save;
    {
        const std::lock_guard lock(g_mutex);
        begin = g_beginKeeping;
        save = m_save;
    }
    if (!begin || !save.bytes) return;
    begin(save);
    // Remembers which buffer was handed over, by pointer and not by content.
    m_keptForInPlace = save.bytes;
}

bool SaveUnderWay::WritesInPlace() {
    std::function<bool(const SaveBytes&)> wait;
    SaveBytes save;
    {
        const std::lock_guard lock(g_mutex);
        wait = g_waitKept;
        save = m_save;
    }
    // Nothing to keep, or nothing that keeps it: the file is not touched.
    if (!save.bytes || !wait) return false;
    // Bytes made again since they were handed over are handed over in their place.
    if (m_keptForInPlace != save.bytes) MayWriteInPlace();
    // If buffer A was handed over and the save now holds B, B has just been handed over; with no
    // begin function the pointers still differ, and the result is false without waiting.
    return m_keptForInPlace == save.bytes && wait(save);
}

void SaveUnderWay::KeepBeforeWriteInPlace(std::function<void(const SaveBytes&)> begin,
                                          std::function<bool(const SaveBytes&)> wait,
                                          std::function<void(const SaveBytes&)> ended) {
    const std::lock_guard lock(g_mutex);
    g_beginKeeping = std::move(begin);
    g_waitKept = std::move(wait);
    g_keepingEnded = std::move(ended);
}

bool SaveUnderWay::KeepsBeforeWriteInPlace() {
    const std::lock_guard lock(g_mutex);
    return static_cast<bool>(g_beginKeeping) && static_cast<bool>(g_waitKept);
}

std::optional<SaveBytes> SaveUnderWay::Written() {
    const std::lock_guard lock(g_mutex);
    return g_written;
}

}  // namespace kx
