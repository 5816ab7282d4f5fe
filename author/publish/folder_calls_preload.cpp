// Preloaded into a program under test (LD_PRELOAD): records the calls that put files on the disk
// and give them names, and answers some of them as file systems that lack them do.
//
//   KX_CALLS_LOG=PATH        appends a line per call: "fsync PATH" (fsync and fdatasync, the
//                            file the descriptor names), "rename FROM TO", "renameat2 FROM TO",
//                            "link FROM TO"
//   KX_NO_SAFE_RENAME=1      the no-replace rename answers EINVAL and a hard link EPERM, as on
//                            FUSE mounts and the shared folders of virtual machines
//   KX_NO_EXCLUSIVE_CREATE=1 besides, an exclusive create of a name that does not start with "."
//                            answers EINVAL (the names a save writes under start so)
//   KX_KILL_AT_RENAME=NAME   a plain rename to a file called NAME kills the program instead
//   KX_RENAME_TAKEN=NAME     a plain rename to a file called NAME finds another program's file
//                            ("the other program's") put under that name just before it, and
//                            fails with EIO
//   KX_FSYNC_FAILS=NAME      putting a file called NAME on the disk fails with EIO
//
// Only calls through the library's exported functions are seen.
#undef _FILE_OFFSET_BITS
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && std::strcmp(value, "1") == 0;
}

void Log(const std::string& line) {
    const char* path = std::getenv("KX_CALLS_LOG");
    if (path == nullptr || *path == '\0') return;
    const int saved = errno;
    static const auto open = Next<int (*)(const char*, int, ...)>("open");
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        const std::string text = line + "\n";
        (void)!::write(fd, text.data(), text.size());
        ::close(fd);
    }
    errno = saved;
}

std::string PathOf(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t got = ::readlink(link, path, sizeof path - 1);
    return got > 0 ? std::string(path, static_cast<std::size_t>(got)) : std::string("?");
}

/// Whether an open is to fail as on a file system without exclusive creates.
bool RefusedCreate(const char* path, int flags) {
    if (!Set("KX_NO_EXCLUSIVE_CREATE") || (flags & (O_CREAT | O_EXCL)) != (O_CREAT | O_EXCL)) return false;
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    if (name[0] == '.') return false;
    errno = EINVAL;
    return true;
}

/// Whether the last component of path is the value of the variable name.
bool NamedBy(const char* path, const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return false;
    const char* slash = std::strrchr(path, '/');
    return std::strcmp(slash != nullptr ? slash + 1 : path, value) == 0;
}

mode_t ModeOf(int flags, va_list& rest) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(rest, int)) : 0;
}

}  // namespace

extern "C" {

int fsync(int fd) {
    Log("fsync " + PathOf(fd));
    if (NamedBy(PathOf(fd).c_str(), "KX_FSYNC_FAILS")) {
        errno = EIO;
        return -1;
    }
    static const auto next = Next<int (*)(int)>("fsync");
    return next(fd);
}

int fdatasync(int fd) {
    Log("fsync " + PathOf(fd));
    if (NamedBy(PathOf(fd).c_str(), "KX_FSYNC_FAILS")) {
        errno = EIO;
        return -1;
    }
    static const auto next = Next<int (*)(int)>("fdatasync");
    return next(fd);
}

int rename(const char* from, const char* to) {
    Log(std::string("rename ") + from + " " + to);
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    if (NamedBy(to, "KX_KILL_AT_RENAME")) ::kill(::getpid(), SIGKILL);
    if (NamedBy(to, "KX_RENAME_TAKEN")) {
        const std::string other = std::string(to) + ".other";
        if (FILE* file = std::fopen(other.c_str(), "wb")) {
            std::fputs("the other program's", file);
            std::fclose(file);
            next(other.c_str(), to);
        }
        errno = EIO;
        return -1;
    }
    return next(from, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    Log(std::string("renameat2 ") + from + " " + to);
    if (Set("KX_NO_SAFE_RENAME") && (flags & RENAME_NOREPLACE) != 0) {
        errno = EINVAL;
        return -1;
    }
    static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return next(fromDir, from, toDir, to, flags);
}

int link(const char* from, const char* to) {
    Log(std::string("link ") + from + " " + to);
    if (Set("KX_NO_SAFE_RENAME")) {
        errno = EPERM;
        return -1;
    }
    static const auto next = Next<int (*)(const char*, const char*)>("link");
    return next(from, to);
}

int open(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    if (RefusedCreate(path, flags)) return -1;
    static const auto next = Next<int (*)(const char*, int, ...)>("open");
    return next(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    if (RefusedCreate(path, flags)) return -1;
    static const auto next = Next<int (*)(const char*, int, ...)>("open64");
    return next(path, flags, mode);
}

}  // extern "C"
