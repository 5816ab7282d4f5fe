// Whether the program that holds a file or folder locked (flock) for as long as it runs is gone.
#pragma once

#include <filesystem>

namespace kx {

/// The lock of a file or folder that its owner holds from the moment it made it until it is done
/// with it (a recovery copy's folder, a temporary folder's "owner.lock", a save's temporary
/// file), taken here when its owner is gone: the lock goes with a program however it ends, so
/// whether it can be taken tells whether its owner still runs, in any process namespace or on
/// any machine that shares the file. Held until the object goes.
class OwnerLock {
public:
    /// Opens path (links not followed) and takes its lock at once. Taken() is false when a
    /// running program holds it, or path cannot be opened or locked (nothing is proven then).
    explicit OwnerLock(const std::filesystem::path& path);
    ~OwnerLock();
    OwnerLock(OwnerLock&& other) noexcept;
    OwnerLock& operator=(OwnerLock&& other) noexcept;
    OwnerLock(const OwnerLock&) = delete;
    OwnerLock& operator=(const OwnerLock&) = delete;

    /// Whether the owner is proven gone and the lock is now held here.
    [[nodiscard]] bool Taken() const { return fd_ >= 0; }
    /// Whether path could not be opened because it does not exist (errno ENOENT).
    [[nodiscard]] bool Missing() const { return missing_; }
    /// Whether the file system of path takes no locks at all (NFS without its lock service, some
    /// network and FUSE file systems): whether its owner still runs cannot be told there.
    [[nodiscard]] bool NoLocks() const { return noLocks_; }
    /// Hands the descriptor holding the lock over to the caller (-1 when not taken).
    [[nodiscard]] int Release();

private:
    int fd_ = -1;
    bool missing_ = false;
    bool noLocks_ = false;
};

/// Whether errno after a failed flock says that the file system takes no locks.
[[nodiscard]] bool FileSystemTakesNoLocks(int error);

}  // namespace kx
