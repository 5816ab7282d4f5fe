#include "docfile/held_flushes_test_support.h"

#include <dlfcn.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>

namespace kx::testing {
namespace {

std::mutex g_mutex;
std::condition_variable g_changed;
std::string g_pathPart;
bool g_held = false;
int g_waiting = 0;

/// Waits while fd's file is held.
void WaitIfHeld(int fd) {
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    path[n > 0 ? n : 0] = '\0';
    std::unique_lock lock(g_mutex);
    if (!g_held || std::string_view(path).find(g_pathPart) == std::string_view::npos) return;
    ++g_waiting;
    g_changed.notify_all();
    g_changed.wait(lock, [] { return !g_held; });
    --g_waiting;
}

}  // namespace

HeldFlushes::HeldFlushes(std::string pathPart) {
    const std::lock_guard lock(g_mutex);
    g_pathPart = std::move(pathPart);
    g_held = true;
}

HeldFlushes::~HeldFlushes() { LetGo(); }

bool HeldFlushes::WaitUntilOneWaits(std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(g_mutex);
    return g_changed.wait_until(lock, until, [] { return g_waiting > 0; });
}

void HeldFlushes::LetGo() {
    const std::lock_guard lock(g_mutex);
    g_held = false;
    g_changed.notify_all();
}

}  // namespace kx::testing

// The test program's own flush, which the library's calls reach before the C library's.
extern "C" int fdatasync(int fd) {
    kx::testing::WaitIfHeld(fd);
    static const auto next = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fdatasync"));
    return next(fd);
}
