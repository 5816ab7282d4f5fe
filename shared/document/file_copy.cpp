#include "document/file_copy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "path/file_replace.h"
#include "path/held_descriptor.h"
#include "path/file_rights.h"

namespace kx {
namespace {

/// The name of a copy's temporary file before the six characters of mkostemp.
constexpr std::string_view kTemporaryPrefix = ".kxcopy-";


/// Writes all of from's bytes to to; 0 or the errno of the failure.
int CopyBytes(int from, int to) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0) return 0;
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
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

/// Opens source, a regular file, for reading: its descriptor in from, its facts in info. 0, or
/// the errno (ENOENT for a source that is missing or no regular file).
int OpenRegularSource(const std::filesystem::path& source, HeldDescriptor& from, struct stat& info) {
    if (source.empty()) return ENOENT;
    from.Reset(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (from.Get() < 0) return errno;
    if (::fstat(from.Get(), &info) != 0) return errno;
    return S_ISREG(info.st_mode) ? 0 : ENOENT;
}

/// Writes all of from's bytes to the new file to, gives it rights (or else the permission bits
/// of mode) and waits until its bytes are on the disk, so that a write the disk refuses late (a
/// network share full or over the author's quota) fails the copy before the file takes its name;
/// 0 or the errno of the failure.
int FillNewFile(int from, mode_t mode, const FileRights* rights, HeldDescriptor& to) {
    int error = CopyBytes(from, to.Get());
    if (error == 0 && rights != nullptr) {
        error = rights->GiveTo(to.Get());
    } else if (error == 0 && ::fchmod(to.Get(), mode & 0777) != 0) {
        error = errno;
    }
    if (error == 0 && ::fdatasync(to.Get()) != 0) error = errno;
    return error;
}

/// Puts the finished temporary file, open as written, in place of target: over a file as the saves
/// replace one (ReplaceFile: the author's own by a rename, another account's the author may write
/// by a write into it in place, which sets inPlace, one the author may not write never); without
/// replace, never over an existing name.
int MoveIntoPlace(const std::filesystem::path& temporary, int written, const std::filesystem::path& target,
                  bool replace, bool& inPlace) {
    inPlace = false;
    if (!replace) return RenameWithoutReplacing(temporary, target);
    const Replacement put = ReplaceFile(AT_FDCWD, temporary.string(), written, target.string());
    inPlace = put.inPlace;
    // A file another program kept locked for the whole wait (EBUSY), whose wait the author gave
    // up (ECANCELED), or that another program saved or wrote meanwhile (EIO) fails the copy, as
    // the saves say.
    return put.error;
}

/// Whether error is a file system's answer that it has no such call, not that this one failed.
bool Unsupported(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EPERM; }

/// Whether the file of descriptor fd still bears the name path.
bool BearsName(int fd, const std::filesystem::path& path) { return StillBearsName(fd, AT_FDCWD, path.string()); }

/// A placeholder that the save which made it left under path (it ended before its rename),
/// opened and locked: no save holds it, and it still bears the name. -1 for anything else.
int HoldLeftOverPlaceholder(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !LooksLikePlaceholder(info)) return -1;
    HeldDescriptor held(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (held.Get() < 0 || ::flock(held.Get(), LOCK_EX | LOCK_NB) != 0) return -1;
    if (::fstat(held.Get(), &info) != 0 || !LooksLikePlaceholder(info) || !BearsName(held.Get(), path)) return -1;
    const int fd = held.Get();
    held.Release();
    return fd;
}

/// Renames from over to, the placeholder that placeholder holds (open and locked): only while it
/// still bears the name, and a failed rename removes the name only while it is still the
/// placeholder's. 0 or the errno (EEXIST when another program's file took the name).
int RenameOverPlaceholder(const std::filesystem::path& from, const std::filesystem::path& to, HeldDescriptor& placeholder) {
    if (!BearsName(placeholder.Get(), to)) return EEXIST;
    if (::rename(from.c_str(), to.c_str()) == 0) return 0;
    const int error = errno;
    if (BearsName(placeholder.Get(), to)) ::unlink(to.c_str());
    return error;
}

/// Renames from over a placeholder left under to by a save that ended before its rename; EEXIST
/// when to holds anything else.
int RenameOverLeftOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    HeldDescriptor placeholder(HoldLeftOverPlaceholder(to));
    if (placeholder.Get() < 0) return EEXIST;
    return RenameOverPlaceholder(from, to, placeholder);
}

}  // namespace

bool IsLeftOverPlaceholder(const std::filesystem::path& path) {
    const HeldDescriptor placeholder(HoldLeftOverPlaceholder(path));
    return placeholder.Get() >= 0;
}

int RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno == EEXIST) return RenameOverLeftOver(from, to);
    // EPERM here is a refusal of the folder (a sticky one), not a missing call.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    // A file system without the no-replace rename: a hard link fails on an existing name too.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST) return RenameOverLeftOver(from, to);
    if (!Unsupported(errno)) return errno;
    // Neither (FUSE mounts, shared folders of virtual machines): the name is taken by creating
    // it exclusively, an empty placeholder that nobody may read, which the plain rename then
    // replaces at once. The placeholder is locked for as long as it stands: a save that ends
    // before its rename leaves one that no lock holds, which the next save of the name takes
    // for its own. Only a program that replaces whatever a name holds can come in between, and
    // its file is replaced in turn; it is never removed.
    HeldDescriptor placeholder(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPlaceholderMode));
    if (placeholder.Get() < 0) {
        if (errno == EEXIST) return RenameOverLeftOver(from, to);
        return Unsupported(errno) ? ENOTSUP : errno;
    }
    // Another save that took it for a left-over between the create and the lock has it: the
    // name is that save's. A file system without locks leaves the placeholder unlocked.
    if (::flock(placeholder.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return EEXIST;
    return RenameOverPlaceholder(from, to, placeholder);
}

int CopyIntoOpenFile(const std::filesystem::path& source, int target) {
    HeldDescriptor from(-1);
    struct stat info {};
    if (const int error = OpenRegularSource(source, from, info); error != 0) return error;
    return CopyBytes(from.Get(), target);
}

bool IsDanglingLink(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) != 0 &&
           errno == ENOENT;
}

int CopyFileThroughNewFile(const std::filesystem::path& source, const std::filesystem::path& target,
                           bool replace) {
    if (target.empty()) return ENOENT;
    HeldDescriptor from(-1);
    struct stat info {};
    if (const int error = OpenRegularSource(source, from, info); error != 0) return error;
    if (!replace) {
        struct stat existing {};
        if (::lstat(target.c_str(), &existing) == 0 && !IsLeftOverPlaceholder(target)) return EEXIST;
    }

    // The temporary file is made exclusively and written through the descriptor that made it:
    // nothing another user plants under its name is ever opened.
    std::string pattern = (target.parent_path() / (std::string(kTemporaryPrefix) + "XXXXXX")).string();
    HeldDescriptor to(::mkostemp(pattern.data(), O_CLOEXEC));
    if (to.Get() < 0) return errno;
    const std::filesystem::path temporary = pattern;
    // A file it replaces gives its rights, as far as the author may give them.
    const std::optional<FileRights> kept = replace ? FileRights::OfReplaced(target) : std::nullopt;
    int error = FillNewFile(from.Get(), info.st_mode, kept ? &*kept : nullptr, to);
    // The file stays open to its rename, which takes it only while its name is still its own:
    // where another program moved it away or put a link there, nothing is renamed, and the copy
    // fails as a rename of a file no longer there (ENOENT).
    const bool own = StillBearsName(to.Get(), AT_FDCWD, temporary.string());
    if (error == 0 && !own) error = ENOENT;
    bool inPlace = false;
    if (error == 0) error = MoveIntoPlace(temporary, to.Get(), target, replace, inPlace);
    if (const int closed = to.Close(); closed != 0 && error == 0) error = closed;
    // Written into the file in place, the copy's own file goes too.
    if ((error != 0 || inPlace) && own) ::unlink(temporary.c_str());
    return error;
}

bool IsCopyTemporaryFileName(std::string_view name) {
    if (name.size() != kTemporaryPrefix.size() + 6 || !name.starts_with(kTemporaryPrefix)) return false;
    for (const char c : name.substr(kTemporaryPrefix.size())) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

}  // namespace kx
