#include "path/file_replace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "path/content_digest.h"
#include "path/file_rights.h"
#include "path/held_descriptor.h"

namespace kx {
namespace {

/// Whether error says that the disk has no room for the bytes (or the author's share of it).
bool IsNoRoom(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

/// Whether the author may give a file the group gid: the author's own group, or one the author
/// is a member of.
bool MayGiveGroup(gid_t gid) {
    if (::geteuid() == 0 || gid == ::getegid()) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}


/// Makes room on the disk for length bytes of the open file fd, whose old contents are size
/// bytes long, before anything of it is written over: a disk too full for them refuses here, the
/// file as it was. 0 or the errno of a disk without room (IsNoRoom). Where the file system
/// reserves nothing ahead (a network or user-space one), the bytes past the old end are made by
/// the C library's write of a byte into each of their blocks (from the old end on: the file's own
/// blocks before it are never read nor written), and one that fails takes the file back to its
/// length; a file system that cannot do even that is written into unreserved, as before.
int ReserveLength(int fd, off_t size, off_t length) {
    if (length <= 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length) == 0) return 0;
    if (IsNoRoom(errno)) return errno;
    if (length <= size) return 0;
    const int error = ::posix_fallocate(fd, size, length - size);
    if (error == 0) return 0;
    (void)::ftruncate(fd, size);
    return IsNoRoom(error) ? error : 0;
}

/// Writes all the bytes of the file open as from (from its start, wherever its offset stands)
/// into to at its offset; 0 or the errno of the failure.
int CopyAll(int from, int to) {
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(from, buffer, sizeof buffer, at);
        if (got == 0) return 0;
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        at += got;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += put;
        }
    }
}

/// How the waits of writes in place for a file's lock pass (SetInPlaceLockWait).
std::atomic<LockWaitPauses*> g_lockWait{nullptr};

/// Whether the file open as file holds the very bytes of the file open as source, each read from
/// its start through its descriptor: what the disk gives back, never a size or a time.
bool HoldsSameBytes(int source, int file) {
    std::vector<char> ours(std::size_t{1} << 20);
    std::vector<char> theirs(ours.size());
    // Reads up to size bytes of fd at at, as many as there are; -1 where the read fails.
    const auto readAt = [](int fd, char* into, std::size_t size, off_t at) -> ssize_t {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t got = ::pread(fd, into + done, size - done, at + static_cast<off_t>(done));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return -1;
            if (got == 0) break;
            done += static_cast<std::size_t>(got);
        }
        return static_cast<ssize_t>(done);
    };
    for (off_t at = 0;;) {
        const ssize_t got = readAt(source, ours.data(), ours.size(), at);
        if (got < 0) return false;
        if (got == 0) {
            // The bytes end here, and so must the file.
            char past = 0;
            return readAt(file, &past, 1, at) == 0;
        }
        const std::size_t size = static_cast<std::size_t>(got);
        if (readAt(file, theirs.data(), size, at) != got || std::memcmp(ours.data(), theirs.data(), size) != 0) return false;
        at += got;
    }
}

/// Whether name in folder (a link not followed) now holds the very bytes of the file open as
/// source: the file opened afresh by its name and read through, never judged by its identity.
bool NameHoldsBytes(int folder, const std::string& name, int source) {
    const HeldDescriptor named(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    return named.Get() >= 0 && HoldsSameBytes(source, named.Get());
}

/// Writes the bytes of the file open as source into the file to of folder, in place, from its
/// start: its owner, its permissions, its ACL and its other names stay. The file's lock is waited
/// for a bounded time (result.busy, result.givenUp); the room for the bytes is made first
/// (ReserveLength), so that a full disk refuses them with the file untouched; beforeWrite runs
/// before that, the last step before the file is touched. Once they are on the disk, the name must still hold the
/// file, and the file those bytes (else result.changedMeanwhile). 0, or the errno of the failure
/// (EACCES when the author may not write it); with written set, to was changed (and is cut short
/// where the write failed); result.targetReplaced where it is not the file expected, or (with
/// expectedDigest) no longer holds the bytes the save was to replace.
int WriteInPlace(int source, int folder, const std::string& to, const FileIdentity* expected,
                 std::string_view expectedDigest, const std::function<bool()>& beforeWrite, Replacement& result,
                 bool& written) {
    written = false;
    // Read back through the same descriptor where the author may read the file.
    HeldDescriptor fd(::openat(folder, to.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    const bool readable = fd.Get() >= 0;
    if (!readable && errno == EACCES) fd.Reset(::openat(folder, to.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) return errno;
    struct stat info {};
    struct stat bytes {};
    int error = ::fstat(fd.Get(), &info) != 0 ? errno : S_ISREG(info.st_mode) ? 0 : EACCES;
    if (error == 0 && expected != nullptr && IdentityOfOpen(fd.Get()) != *expected) {
        result.targetReplaced = true;
        return 0;
    }
    // Another save writing the same file in place (a third member's) waits for this one, and
    // this one for it: two never interleave. Another program that keeps the lock is waited for a
    // few seconds, the windows painting and the author free to give up; then the file stays as
    // it is. The lock goes with the close. A file system that keeps no locks is written without
    // one, as before.
    if (error == 0) {
        const FileLock::Outcome locked = FileLock::LockOpenFile(fd.Get(), kInPlaceLockWait, g_lockWait.load());
        result.busy = locked == FileLock::Outcome::Busy || locked == FileLock::Outcome::GivenUp;
        result.givenUp = locked == FileLock::Outcome::GivenUp;
        if (result.busy) return 0;
    }
    // What a member saved in place meanwhile keeps the file itself: only its bytes tell that it
    // is not the file the author was to replace. Read through the descriptor held, under the lock.
    if (error == 0 && !expectedDigest.empty()) {
        const std::optional<std::string> there = FileContentDigest("/proc/self/fd/" + std::to_string(fd.Get()));
        if (!there || *there != expectedDigest) {
            result.targetReplaced = true;
            return 0;
        }
    }
    if (error == 0) error = ::fstat(source, &bytes) != 0 ? errno : 0;
    // The bytes not kept whole elsewhere in time: the file is not touched.
    if (error == 0 && beforeWrite && !beforeWrite()) {
        result.notKept = true;
        return 0;
    }
    if (error == 0) error = ReserveLength(fd.Get(), info.st_size, bytes.st_size);
    if (error == 0) {
        written = true;
        error = CopyAll(source, fd.Get());
    }
    if (error == 0) {
        const off_t end = ::lseek(fd.Get(), 0, SEEK_CUR);
        error = end < 0 || ::ftruncate(fd.Get(), end) != 0 || ::fdatasync(fd.Get()) != 0 ? errno : 0;
    }
    // Another program's save that renamed its file over the name meanwhile, or a program that
    // wrote into the file without its lock: what the name gives now does not hold the author's
    // bytes. Judged by those bytes alone, read afresh by the name: a share that gives the file
    // a new identity, or a copy of the very bytes renamed over it, holds what the author saved.
    // A file the author may only write cannot be read back: what its name holds is not known.
    // Read under the file's lock, which the close lets go.
    if (error == 0 && readable) result.changedMeanwhile = !NameHoldsBytes(folder, to, source);
    const int closed = fd.Close();
    return error != 0 ? error : closed;
}

}  // namespace

void SetInPlaceLockWait(LockWaitPauses* pauses) { g_lockWait = pauses; }

bool StillBearsName(int fd, int folder, const std::string& name) {
    const FileIdentity held = IdentityOfOpen(fd);
    return held.exists && IdentityAt(folder, name) == held;
}

ReplacedBy HowReplaced(int folder, const std::string& name, uid_t* owner) {
    struct stat info {};
    // Nothing there, a link (itself replaced, what it leads to left as it is), anything but a
    // regular file, or a save's placeholder: the new file takes the name as a new file.
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
        LooksLikePlaceholder(info)) {
        return ReplacedBy::Rename;
    }
    if (owner != nullptr) *owner = info.st_uid;
    // The system's own check, which reads the ACL; the program runs with the author's ids alone.
    const bool mayWrite = ::faccessat(folder, name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
    if (info.st_uid != ::geteuid()) return mayWrite ? ReplacedBy::WriteInPlace : ReplacedBy::Refused;
    // The author's own file of a group the author may not give a new file (one it was moved in
    // with): renamed over, it would fall to the folder's group; written into, it keeps its own.
    return mayWrite && !MayGiveGroup(info.st_gid) ? ReplacedBy::WriteInPlace : ReplacedBy::Rename;
}

Replacement ReplaceFile(int folder, const std::string& from, int written, const std::string& to,
                        const FileIdentity* expected, std::string_view expectedDigest,
                        const std::function<bool()>& beforeWriteInPlace, bool flushBeforeRename) {
    Replacement result;
    if (written >= 0 && !StillBearsName(written, folder, from)) {
        result.moved = true;
        result.error = ENOENT;
        return result;
    }
    uid_t owner = 0;
    const ReplacedBy how = HowReplaced(folder, to, &owner);
    if (how == ReplacedBy::Refused) {
        result.error = EACCES;
        result.othersFile = true;
        result.owner = owner;
        return result;
    }
    if (how == ReplacedBy::Rename) {
        if (flushBeforeRename && written >= 0 && ::fdatasync(written) != 0) {
            result.error = errno;
            return result;
        }
        // A refusal of the folder (a share that lets a file be changed but not removed, a folder
        // the author may not write) fails the save with the file whole.
        const bool renamed = folder == AT_FDCWD ? ::rename(from.c_str(), to.c_str()) == 0
                                                : ::renameat(folder, from.c_str(), folder, to.c_str()) == 0;
        if (!renamed) result.error = errno;
        return result;
    }
    HeldDescriptor opened(written >= 0 ? -1 : ::openat(folder, from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    const int source = written >= 0 ? written : opened.Get();
    if (source < 0) {
        result.error = errno;
        return result;
    }
    bool wrote = false;
    const int error = WriteInPlace(source, folder, to, expected, expectedDigest, beforeWriteInPlace, result, wrote);
    if (result.targetReplaced) {
        result.error = EEXIST;
        return result;
    }
    // The file is as it was: another program kept its lock for the whole wait, or the author
    // gave the wait up, or the bytes were not kept elsewhere in time.
    if (result.busy || result.notKept) {
        result.inPlace = true;
        result.error = result.notKept ? ETIMEDOUT : result.givenUp ? ECANCELED : EBUSY;
        return result;
    }
    // A file that could not be opened for the write (gone, or no longer the author's to write)
    // is as it was. Another account's that its owner made unwritable since is told as one the
    // author may not write.
    if (!wrote && !IsNoRoom(error)) {
        result.error = error;
        result.othersFile = error == EACCES && owner != ::geteuid();
        if (result.othersFile) result.owner = owner;
        return result;
    }
    result.inPlace = true;
    result.cutShort = wrote && error != 0;
    // Written whole, but the file no longer holds the author's bytes: the save failed.
    result.error = error == 0 && result.changedMeanwhile ? EIO : error;
    return result;
}

}  // namespace kx
