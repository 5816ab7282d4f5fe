// Preloaded into a program under test (LD_PRELOAD): makes a folder full, as a disk with no room
// left is: files and folders are still made and removed there, but no byte is written to them.
//
//   KX_FULL_PATH   a write (write, pwrite, fwrite, posix_fallocate) to a file opened on a path
//                  holding this text (or one of several, separated by ":") fails with ENOSPC
//                  (none while unset or empty)
//
// Only calls through the library's exported functions are seen.
// The plain names, not the large-file or checked forms the headers may map them to.
#undef _FILE_OFFSET_BITS
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

/// Whether fd was opened on a path in the full folder.
bool Full(int fd) {
    const char* full = std::getenv("KX_FULL_PATH");
    if (full == nullptr || *full == '\0') return false;
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    path[n > 0 ? n : 0] = '\0';
    for (const char* text = full; *text != '\0';) {
        const char* end = std::strchr(text, ':');
        const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - text) : std::strlen(text);
        if (length > 0 && ::memmem(path, std::strlen(path), text, length) != nullptr) return true;
        text += length + (end != nullptr ? 1 : 0);
    }
    return false;
}

/// Whether a write of size bytes to fd is refused as a full disk refuses it (errno set).
bool Refused(int fd, std::size_t size) {
    if (size == 0 || !Full(fd)) return false;
    errno = ENOSPC;
    return true;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, std::size_t size) {
    if (Refused(fd, size)) return -1;
    static const auto next = Next<ssize_t (*)(int, const void*, std::size_t)>("write");
    return next(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, std::size_t size, off_t offset) {
    if (Refused(fd, size)) return -1;
    static const auto next = Next<ssize_t (*)(int, const void*, std::size_t, off_t)>("pwrite");
    return next(fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void* data, std::size_t size, off64_t offset) {
    if (Refused(fd, size)) return -1;
    static const auto next = Next<ssize_t (*)(int, const void*, std::size_t, off64_t)>("pwrite64");
    return next(fd, data, size, offset);
}

std::size_t fwrite(const void* data, std::size_t size, std::size_t count, std::FILE* file) {
    if (Refused(::fileno(file), size * count)) return 0;
    static const auto next = Next<std::size_t (*)(const void*, std::size_t, std::size_t, std::FILE*)>("fwrite");
    return next(data, size, count, file);
}

int posix_fallocate(int fd, off_t offset, off_t length) {
    if (length > 0 && Full(fd)) return ENOSPC;
    static const auto next = Next<int (*)(int, off_t, off_t)>("posix_fallocate");
    return next(fd, offset, length);
}

int posix_fallocate64(int fd, off64_t offset, off64_t length) {
    if (length > 0 && Full(fd)) return ENOSPC;
    static const auto next = Next<int (*)(int, off64_t, off64_t)>("posix_fallocate64");
    return next(fd, offset, length);
}

}  // extern "C"
