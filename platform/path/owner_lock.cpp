#include "path/owner_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace kx {

OwnerLock::OwnerLock(const std::filesystem::path& path) {
    // Read only and without blocking: a lock needs no more, and a fifo put in a file's place
    // does not hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        missing_ = errno == ENOENT;
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        noLocks_ = FileSystemTakesNoLocks(errno);
        ::close(fd);
        return;
    }
    fd_ = fd;
}

OwnerLock::~OwnerLock() {
    if (fd_ >= 0) ::close(fd_);
}

OwnerLock::OwnerLock(OwnerLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), missing_(other.missing_), noLocks_(other.noLocks_) {}

OwnerLock& OwnerLock::operator=(OwnerLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        missing_ = other.missing_;
        noLocks_ = other.noLocks_;
    }
    return *this;
}

int OwnerLock::Release() { return std::exchange(fd_, -1); }

bool FileSystemTakesNoLocks(int error) { return error == ENOLCK || error == EOPNOTSUPP; }

}  // namespace kx
