#include "docfile/save_under_way.h"

#include <mutex>
#include <utility>

namespace kx {
namespace {

std::mutex g_mutex;
std::optional<SaveBytes> g_written;

}  // namespace

SaveUnderWay::SaveUnderWay(std::string targetText) : m_targetText(std::move(targetText)) {}

SaveUnderWay::~SaveUnderWay() {
    const std::lock_guard lock(g_mutex);
    g_written.reset();
}

void SaveUnderWay::AllWritten(const std::filesystem::path& temporary) {
    const std::lock_guard lock(g_mutex);
    g_written = SaveBytes{m_targetText, temporary};
}

std::optional<SaveBytes> SaveUnderWay::Written() {
    const std::lock_guard lock(g_mutex);
    return g_written;
}

}  // namespace kx
