// Preloaded into a program under test (LD_PRELOAD): kills the program with SIGKILL right before
// a chosen call into the C library, as a crash or a power cut would stop it between two steps
// of writing a file.
//
//   KX_KILL_AT=write|fsync|fdatasync|rename|unlink|remove  KX_KILL_AT_COUNT=N  (the Nth such call
//   of the process, from 1; KX_KILL_AT_PATH, when set, counts only calls naming a path that
//   holds that text, or on a descriptor opened on one)
//   KX_KILL_SIGNAL=STOP stops the program there instead (as a debugger or a suspended job would
//   keep it, with everything it holds), until it is sent SIGCONT.
//
// Only calls through the library's exported functions are seen: the C library's own stdio
// writes, for one, go to the system without them.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int g_calls = 0;

/// Kills the process when call is the chosen one and this is its chosen count.
void MaybeKill(const char* call, const char* path) {
    const char* at = std::getenv("KX_KILL_AT");
    if (at == nullptr || std::strcmp(at, call) != 0) return;
    const char* only = std::getenv("KX_KILL_AT_PATH");
    if (only != nullptr && (path == nullptr || std::strstr(path, only) == nullptr)) return;
    const char* count = std::getenv("KX_KILL_AT_COUNT");
    if (++g_calls != (count != nullptr ? std::atoi(count) : 1)) return;
    const char* signal = std::getenv("KX_KILL_SIGNAL");
    ::kill(::getpid(), signal != nullptr && std::strcmp(signal, "STOP") == 0 ? SIGSTOP : SIGKILL);
}

/// The path a descriptor was opened on (empty when unknown).
const char* DescriptorPath(int fd, char* buffer, std::size_t size) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, buffer, size - 1);
    buffer[n > 0 ? n : 0] = '\0';
    return buffer;
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    if (fd > 2) {
        char path[4096];
        MaybeKill("write", DescriptorPath(fd, path, sizeof path));
    }
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    return next(fd, data, size);
}

int fsync(int fd) {
    char path[4096];
    MaybeKill("fsync", DescriptorPath(fd, path, sizeof path));
    static const auto next = Next<int (*)(int)>("fsync");
    return next(fd);
}

int fdatasync(int fd) {
    char path[4096];
    MaybeKill("fdatasync", DescriptorPath(fd, path, sizeof path));
    static const auto next = Next<int (*)(int)>("fdatasync");
    return next(fd);
}

int rename(const char* from, const char* to) {
    MaybeKill("rename", to);
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    return next(from, to);
}

// A file renamed or removed by its name in a folder held open (a save's own) is the same step.
int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    MaybeKill("rename", to);
    static const auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
    return next(fromFolder, from, toFolder, to);
}

int unlinkat(int folder, const char* path, int flags) {
    MaybeKill("unlink", path);
    static const auto next = Next<int (*)(int, const char*, int)>("unlinkat");
    return next(folder, path, flags);
}

int unlink(const char* path) {
    MaybeKill("unlink", path);
    static const auto next = Next<int (*)(const char*)>("unlink");
    return next(path);
}

int remove(const char* path) {
    MaybeKill("remove", path);
    static const auto next = Next<int (*)(const char*)>("remove");
    return next(path);
}

}  // extern "C"
