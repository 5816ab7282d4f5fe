#include "docfile/held_flushes_test_support.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>

namespace kx::testing {
namespace {

std::mutex g_mutex;
std::condition_variable g_changed;
std::string g_pathPart;
bool g_held = false;
/// Each held flush takes the next number as it comes; those below g_letGo go on.
unsigned long g_came = 0;
unsigned long g_letGo = 0;
/// The system error a flush let go fails with, by its number.
std::map<unsigned long, int> g_failures;

/// Waits while fd's file is held; the system error the flush is to fail with, or 0.
int WaitIfHeld(int fd) {
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    path[n > 0 ? n : 0] = '\0';
    std::unique_lock lock(g_mutex);
    if (!g_held || std::string_view(path).find(g_pathPart) == std::string_view::npos) return 0;
    const unsigned long number = g_came++;
    g_changed.notify_all();
    g_changed.wait(lock, [number] { return !g_held || number < g_letGo; });
    const auto failure = g_failures.find(number);
    return failure == g_failures.end() ? 0 : failure->second;
}

}  // namespace

HeldFlushes::HeldFlushes(std::string pathPart) {
    const std::lock_guard lock(g_mutex);
    g_pathPart = std::move(pathPart);
    g_held = true;
    g_came = g_letGo = 0;
    g_failures.clear();
}

HeldFlushes::~HeldFlushes() { LetGo(); }

bool HeldFlushes::WaitUntilOneWaits(std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(g_mutex);
    return g_changed.wait_until(lock, until, [] { return g_came > g_letGo; });
}

void HeldFlushes::LetOneGo() {
    const std::lock_guard lock(g_mutex);
    ++g_letGo;
    g_changed.notify_all();
}

void HeldFlushes::LetOneFail(int error) {
    const std::lock_guard lock(g_mutex);
    g_failures[g_letGo++] = error;
    g_changed.notify_all();
}

void HeldFlushes::LetGo() {
    const std::lock_guard lock(g_mutex);
    g_held = false;
    g_changed.notify_all();
}

}  // namespace kx::testing

// The test program's own flush, which the library's calls reach before the C library's.
extern "C" int fdatasync(int fd) {
    if (const int error = kx::testing::WaitIfHeld(fd); error != 0) {
        errno = error;
        return -1;
    }
    static const auto next = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fdatasync"));
    return next(fd);
}
