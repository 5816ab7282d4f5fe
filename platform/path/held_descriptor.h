// A file descriptor owned by one scope.
#pragma once

#include <unistd.h>

#include <cerrno>

namespace kx {

/// A descriptor closed when it goes out of scope.
class HeldDescriptor {
public:
    explicit HeldDescriptor(int fd) : fd_(fd) {}
    ~HeldDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    HeldDescriptor(const HeldDescriptor&) = delete;
    HeldDescriptor& operator=(const HeldDescriptor&) = delete;
    [[nodiscard]] int Get() const { return fd_; }
    /// Holds fd in place of what it held (closed); errno stays as fd's open left it.
    void Reset(int fd) {
        const int error = errno;
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
        errno = error;
    }
    /// Gives the descriptor up without closing it.
    void Release() { fd_ = -1; }
    /// Closes now; the errno of a failed close (a write that did not reach the disk), else 0.
    int Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

}  // namespace kx
