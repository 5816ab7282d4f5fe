#include "docfile/save_under_way.h"

#include <mutex>
#include <utility>

namespace kx {
namespace {

std::mutex g_mutex;
std::optional<SaveBytes> g_written;
/// How a save's bytes are kept before a write in place (KeepBeforeWriteInPlace).
std::function<void(const SaveBytes&)> g_beginKeeping;
std::function<bool()> g_waitKept;

}  // namespace

SaveUnderWay::SaveUnderWay(std::string targetText, std::string replacedDigest)
    : m_targetText(std::move(targetText)), m_replacedDigest(std::move(replacedDigest)) {
    const std::lock_guard lock(g_mutex);
    m_before = g_written;
}

SaveUnderWay::~SaveUnderWay() {
    const std::lock_guard lock(g_mutex);
    g_written = std::move(m_before);
}

void SaveUnderWay::Hold(std::shared_ptr<const std::string> bytes, bool relativeToTarget, std::uint64_t changes) {
    const std::lock_guard lock(g_mutex);
    g_written = SaveBytes{m_targetText, m_replacedDigest, std::move(bytes), {}, relativeToTarget, changes};
}

void SaveUnderWay::Held(std::shared_ptr<const std::string> bytes, std::uint64_t changes) {
    Hold(std::move(bytes), false, changes);
}

void SaveUnderWay::Made(std::shared_ptr<const std::string> bytes, std::uint64_t changes) {
    Hold(std::move(bytes), true, changes);
}

void SaveUnderWay::AllWritten(const std::filesystem::path& temporary) {
    const std::lock_guard lock(g_mutex);
    if (g_written) g_written->temporary = temporary;
}

void SaveUnderWay::Saved() {
    const std::lock_guard lock(g_mutex);
    g_written.reset();
    m_before.reset();
}

void SaveUnderWay::MayWriteInPlace() {
    std::optional<SaveBytes> save;
    std::function<void(const SaveBytes&)> begin;
    {
        const std::lock_guard lock(g_mutex);
        save = g_written;
        begin = g_beginKeeping;
    }
    if (!begin || !save || !save->bytes) return;
    begin(*save);
    m_keptForInPlace = save->bytes.get();
}

bool SaveUnderWay::WritesInPlace() {
    std::optional<SaveBytes> save;
    std::function<bool()> wait;
    {
        const std::lock_guard lock(g_mutex);
        save = g_written;
        wait = g_waitKept;
    }
    if (!save || !save->bytes) return true;
    // Bytes made again since they were handed over are handed over in their place.
    if (m_keptForInPlace != save->bytes.get()) MayWriteInPlace();
    return !wait || wait();
}

void SaveUnderWay::KeepBeforeWriteInPlace(std::function<void(const SaveBytes&)> begin, std::function<bool()> wait) {
    const std::lock_guard lock(g_mutex);
    g_beginKeeping = std::move(begin);
    g_waitKept = std::move(wait);
}

std::optional<SaveBytes> SaveUnderWay::Written() {
    const std::lock_guard lock(g_mutex);
    return g_written;
}

}  // namespace kx
