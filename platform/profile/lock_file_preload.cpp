// Preloaded into a program under test (LD_PRELOAD): the settings' lock files as some systems
// leave them.
//
//   KX_FLOCK_ERRNO=ENOLCK|EOPNOTSUPP  every flock fails so (a file system that takes no locks:
//                                     NFS without its lock service, some network and FUSE ones)
//   KX_LOCK_FILE_READ_ONLY=1          a lock file ("*.lock") cannot be opened to write (EACCES),
//                                     as one that a run under another user left
//   KX_LOCK_FILE_UNOPENED=1           a settings lock file ("*.ini.lock") cannot be opened at all
//                                     (EACCES), as another user's that only its owner may read
//                                     (a run as root leaves one so; root itself opens anything)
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

bool EndsWith(const char* path, const char* end) {
    const std::size_t n = std::strlen(path);
    const std::size_t e = std::strlen(end);
    return n >= e && std::strcmp(path + n - e, end) == 0;
}

/// Whether an open of path with flags is refused as that of a read-only lock file, or of a
/// settings lock file that cannot be opened.
bool RefusedLockOpen(const char* path, int flags) {
    if (path == nullptr) return false;
    if (std::getenv("KX_LOCK_FILE_UNOPENED") != nullptr && EndsWith(path, ".ini.lock")) return true;
    return std::getenv("KX_LOCK_FILE_READ_ONLY") != nullptr && EndsWith(path, ".lock") &&
           (flags & O_ACCMODE) != O_RDONLY;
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
