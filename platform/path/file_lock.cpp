#include "path/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>

#include "path/owner_lock.h"

namespace kx {
namespace {

/// The lock file of file opened for locking: made when missing, else opened to write, else to
/// read only (flock needs no more). -1 when none of these could be done.
int OpenLockFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    return fd;
}

}  // namespace

std::filesystem::path FileLock::LockPath(const std::filesystem::path& file) {
    std::filesystem::path lock = file;
    lock += ".lock";
    return lock;
}

std::optional<FileLock> FileLock::Take(const std::filesystem::path& file, std::chrono::milliseconds wait,
                                       Outcome* outcome) {
    Outcome ignored;
    Outcome& why = outcome != nullptr ? *outcome : ignored;
    const int fd = OpenLockFile(LockPath(file));
    if (fd < 0) {
        why = Outcome::NotOpened;
        return std::nullopt;
    }
    FileLock lock(fd, true);
    why = LockOpenFile(fd, wait);
    if (why == Outcome::Held) return lock;
    if (why != Outcome::NoLocks) return std::nullopt;
    lock.held_ = false;
    return lock;
}

FileLock::Outcome FileLock::LockOpenFile(int fd, std::chrono::milliseconds wait, LockWaitPauses* pauses) {
    // Polled rather than blocking, so that a program that keeps the lock (stopped in a
    // debugger, say) makes this take give up in time instead of freezing the caller. The pause
    // between tries grows, so that a long wait costs few of them.
    const auto start = std::chrono::steady_clock::now();
    const auto until = start + wait;
    std::chrono::milliseconds pause{2};
    bool paused = false;
    const auto ended = [&](Outcome outcome) {
        if (paused) pauses->EndWait();
        return outcome;
    };
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return ended(Outcome::Held);
        if (FileSystemTakesNoLocks(errno)) return ended(Outcome::NoLocks);
        if (errno != EWOULDBLOCK && errno != EINTR) return ended(Outcome::NotOpened);
        const auto now = std::chrono::steady_clock::now();
        if (now >= until) return ended(Outcome::Busy);
        const auto step = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::min<std::chrono::steady_clock::duration>(pause, until - now));
        if (pauses == nullptr) {
            std::this_thread::sleep_for(step);
        } else {
            paused = true;
            if (!pauses->Pause(step, std::chrono::duration_cast<std::chrono::milliseconds>(now - start), wait)) {
                return ended(Outcome::GivenUp);
            }
        }
        pause = std::min(pause * 2, std::chrono::milliseconds(100));
    }
}

std::optional<FileLock> FileLock::WaitFor(const std::filesystem::path& file) {
    const int fd = OpenLockFile(LockPath(file));
    if (fd < 0) return std::nullopt;
    FileLock lock(fd, true);
    for (;;) {
        if (::flock(fd, LOCK_EX) == 0) return lock;
        if (FileSystemTakesNoLocks(errno)) {
            lock.held_ = false;
            return lock;
        }
        if (errno != EINTR) return std::nullopt;
    }
}

FileLock::FileLock(FileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), held_(std::exchange(other.held_, false)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        held_ = std::exchange(other.held_, false);
    }
    return *this;
}

FileLock::~FileLock() {
    // Closing the only descriptor of the open file ends the lock.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace kx
