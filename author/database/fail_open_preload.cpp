// Preloaded into a program under test (LD_PRELOAD): makes every open of a chosen file fail, as a
// disk's read error or a file the program has no permission for would, even for root.
//
//   KX_FAIL_OPEN_PATH=TEXT  the opens of a path that holds TEXT fail (none while unset or empty:
//                           the program sets and clears it as it runs)
//   KX_FAIL_OPEN_ERRNO=EACCES|EIO  the error they fail with (EIO unless said)
//
// Only opens through the library's exported functions are seen.
// The plain names, not the large-file or checked forms the headers may map them to.
#undef _FILE_OFFSET_BITS
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

/// Whether an open of path is to fail; errno is set when it is.
bool Fails(const char* path) {
    const char* only = std::getenv("KX_FAIL_OPEN_PATH");
    if (only == nullptr || *only == '\0' || path == nullptr || std::strstr(path, only) == nullptr) return false;
    const char* error = std::getenv("KX_FAIL_OPEN_ERRNO");
    errno = error != nullptr && std::strcmp(error, "EACCES") == 0 ? EACCES : EIO;
    return true;
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

/// The mode argument of an open that creates a file.
mode_t ModeOf(int flags, va_list& rest) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(rest, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    if (Fails(path)) return -1;
    static const auto next = Next<int (*)(const char*, int, ...)>("open");
    return next(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    if (Fails(path)) return -1;
    static const auto next = Next<int (*)(const char*, int, ...)>("open64");
    return next(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    if (Fails(path)) return -1;
    static const auto next = Next<int (*)(int, const char*, int, ...)>("openat");
    return next(dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    if (Fails(path)) return -1;
    static const auto next = Next<int (*)(int, const char*, int, ...)>("openat64");
    return next(dir, path, flags, mode);
}

FILE* fopen(const char* path, const char* mode) {
    if (Fails(path)) return nullptr;
    static const auto next = Next<FILE* (*)(const char*, const char*)>("fopen");
    return next(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    if (Fails(path)) return nullptr;
    static const auto next = Next<FILE* (*)(const char*, const char*)>("fopen64");
    return next(path, mode);
}

}  // extern "C"
