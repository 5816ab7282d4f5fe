// Preloaded into a program under test (LD_PRELOAD): the settings' lock files as some systems
// leave them.
//
//   KX_FLOCK_ERRNO=ENOLCK|EOPNOTSUPP  every flock fails so (a file system that takes no locks:
//                                     NFS without its lock service, some network and FUSE ones)
//   KX_LOCK_FILE_READ_ONLY=1          a lock file ("*.lock") cannot be opened to write (EACCES),
//                                     as one that a run under another user left
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

/// Whether an open of path with flags is refused as that of a read-only lock file.
bool RefusedLockOpen(const char* path, int flags) {
    if (std::getenv("KX_LOCK_FILE_READ_ONLY") == nullptr || path == nullptr) return false;
    const std::size_t n = std::strlen(path);
    return n >= 5 && std::strcmp(path + n - 5, ".lock") == 0 && (flags & O_ACCMODE) != O_RDONLY;
}

using OpenFunction = int (*)(const char*, int, ...);

/// Calls next (open or open64) with the mode in args, unless it is the opening of a lock file
/// for writing that is refused.
int OpenUnlessRefused(OpenFunction next, const char* path, int flags, va_list args) {
    const mode_t mode = (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
    if (RefusedLockOpen(path, flags)) {
        errno = EACCES;
        return -1;
    }
    return next(path, flags, mode);
}

}  // namespace

extern "C" {

int flock(int fd, int operation) {
    if (const char* fails = std::getenv("KX_FLOCK_ERRNO")) {
        errno = std::strcmp(fails, "EOPNOTSUPP") == 0 ? EOPNOTSUPP : ENOLCK;
        return -1;
    }
    static const auto next = Next<int (*)(int, int)>("flock");
    return next(fd, operation);
}

int open(const char* path, int flags, ...) {
    static const auto next = Next<OpenFunction>("open");
    va_list args;
    va_start(args, flags);
    const int fd = OpenUnlessRefused(next, path, flags, args);
    va_end(args);
    return fd;
}

int open64(const char* path, int flags, ...) {
    static const auto next = Next<OpenFunction>("open64");
    va_list args;
    va_start(args, flags);
    const int fd = OpenUnlessRefused(next, path, flags, args);
    va_end(args);
    return fd;
}

}  // extern "C"
