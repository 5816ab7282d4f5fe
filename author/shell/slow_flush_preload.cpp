// Preloaded into a program under test (LD_PRELOAD): makes the flush of chosen files to the disk
// slow, as a network share or a failing disk would, so that an end can come during a save.
//
//   KX_SLOW_FLUSH_PATH   fdatasync and fsync of a descriptor opened on a path holding this text
//                        are slow (nothing else is)
//   KX_SLOW_FLUSH_SECONDS  how long each such flush takes before it is done (20 unless set)
//   KX_SLOW_FLUSH_ALSO   flushes on a path holding this text are slow as well (a home as slow as
//                        the author's folder), without making the case ready
//   KX_SLOW_FLUSH_READY  a file written when the first slow flush on KX_SLOW_FLUSH_PATH begins
//   KX_SLOW_WRITE_PATH   fwrite to a file opened on a path holding this text is slow as well (a
//                        folder that takes its bytes slowly, or not at all), and makes the case
//                        ready as a slow flush does
//   KX_SLOW_READ_PATH    read from a file opened on a path holding this text is slow as well (a
//                        folder that gives its bytes slowly), and makes the case ready as a
//                        slow flush does
// The plain names, not the checked forms the headers may map them to.
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

/// Whether path holds the text of the variable.
bool Holds(const char* path, const char* variable) {
    const char* text = std::getenv(variable);
    return text != nullptr && *text != '\0' && std::strstr(path, text) != nullptr;
}

/// Waits when fd was opened on a chosen path (a flush's: KX_SLOW_FLUSH_PATH or
/// KX_SLOW_FLUSH_ALSO; a write's or a read's: the variable given).
void MaybeSlow(int fd, const char* variable = nullptr) {
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    path[n > 0 ? n : 0] = '\0';
    const bool chosen = Holds(path, variable != nullptr ? variable : "KX_SLOW_FLUSH_PATH");
    if (!chosen && (variable != nullptr || !Holds(path, "KX_SLOW_FLUSH_ALSO"))) return;
    if (const char* ready = std::getenv("KX_SLOW_FLUSH_READY"); chosen && ready != nullptr) {
        const int marker = ::open(ready, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (marker >= 0) {
            (void)::write(marker, "flush", 5);
            ::close(marker);
        }
    }
    const char* seconds = std::getenv("KX_SLOW_FLUSH_SECONDS");
    std::this_thread::sleep_for(std::chrono::seconds(seconds != nullptr ? std::atoi(seconds) : 20));
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int fdatasync(int fd) {
    MaybeSlow(fd);
    static const auto next = Next<int (*)(int)>("fdatasync");
    return next(fd);
}

std::size_t fwrite(const void* data, std::size_t size, std::size_t count, std::FILE* file) {
    if (std::getenv("KX_SLOW_WRITE_PATH") != nullptr) MaybeSlow(::fileno(file), "KX_SLOW_WRITE_PATH");
    static const auto next = Next<std::size_t (*)(const void*, std::size_t, std::size_t, std::FILE*)>("fwrite");
    return next(data, size, count, file);
}

ssize_t read(int fd, void* data, std::size_t size) {
    if (std::getenv("KX_SLOW_READ_PATH") != nullptr) MaybeSlow(fd, "KX_SLOW_READ_PATH");
    static const auto next = Next<ssize_t (*)(int, void*, std::size_t)>("read");
    return next(fd, data, size);
}

int fsync(int fd) {
    MaybeSlow(fd);
    static const auto next = Next<int (*)(int)>("fsync");
    return next(fd);
}

}  // extern "C"
