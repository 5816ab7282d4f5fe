// How a file that a save wrote under a name of its own takes the place of the file it replaces:
// the author's own file by a rename, another account's that the author may write by a write into
// that file in place, which keeps it its owner's, and another account's that the author may not
// write not at all. The material's own save, the parts export, the Web save and the copies of
// pictures replace files by this one rule.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

#include "path/file_lock.h"
#include "path/save_target.h"

namespace kx {

/// How a file took the place of another (ReplaceFile).
struct Replacement {
    /// 0 only where the file now holds the bytes written; else the errno of the failure: EBUSY
    /// (busy), ECANCELED (givenUp), EIO (changedMeanwhile), EACCES (othersFile),
    /// ENOENT (moved), EEXIST (targetReplaced), or the system's.
    int error = 0;
    bool moved = false;          ///< the save's own name no longer held the file it wrote: nothing was replaced
    bool targetReplaced = false; ///< the file to replace was not the one expected: nothing was replaced
    /// The file was to be written into in place: its lock was not had (busy) or the disk had no
    /// room for its new contents (it is as it was), or the write failed (cutShort), or it was
    /// written.
    bool inPlace = false;
    bool cutShort = false;       ///< a write in place failed half-way: the file holds the start of its new contents, the rest of its old ones
    /// The file to write into in place: another program held its lock for the whole wait
    /// (kInPlaceLockWait; error EBUSY), or the author gave the wait up (givenUp; error
    /// ECANCELED); nothing was written.
    bool busy = false;
    bool givenUp = false;
    /// The bytes were not kept whole elsewhere in time before the write in place (beforeWriteInPlace
    /// answered false): nothing was written (error ETIMEDOUT).
    bool notKept = false;
    /// Written into in place, but then what its name gives, read afresh, no longer held the bytes
    /// written (another program's save renamed a file over it, or wrote into it without its
    /// lock): the author's bytes are not what the file holds (error EIO).
    bool changedMeanwhile = false;
    /// The file is another account's (its owner in owner) that the author may not write, found
    /// before the save or when the file was opened for the write: nothing was replaced (error
    /// EACCES).
    bool othersFile = false;
    uid_t owner = 0;
};

/// How a save puts its file in place of what a name holds (HowReplaced).
enum class ReplacedBy {
    Rename,       ///< a rename: nothing, a link or anything but a regular file there, or the author's own file
    WriteInPlace, ///< a write into the file in place: another account's file the author may write, or the
                  ///< author's own whose group the author may not give a new file
    Refused,      ///< not at all: another account's file the author may not write
};

/// How long a write in place waits for the lock of the file that another program holds.
inline constexpr std::chrono::milliseconds kInPlaceLockWait = FileLock::kWait;

/// How the waits of writes in place for a file's lock pass from now on (the program's wait window
/// with its キャンセル); nothing: they only sleep. The object must outlive its use.
void SetInPlaceLockWait(LockWaitPauses* pauses);

/// Whether the file open as fd still bears the name name in the folder open as folder (AT_FDCWD,
/// and a path for name, where no folder is held): the same file, never a link put in its place.
/// A save checks it just before its rename, so that what another program put under its name is
/// never renamed over the author's file.
[[nodiscard]] bool StillBearsName(int fd, int folder, const std::string& name);

/// How a save replaces name in the folder open as folder (AT_FDCWD for a path), the name itself
/// (a link is not followed), as GLib's file replace keeps a file: a file is replaced by a rename
/// only where the new file can be all the old one was to everyone, so only the author's own, its
/// group one the author may give; another account's file that the author may write is written
/// into in place, so that it stays its owner's with its group, rights, ACL and other names; one
/// the author may not write is never replaced. owner, where given, gets the file's owner.
[[nodiscard]] ReplacedBy HowReplaced(int folder, const std::string& name, uid_t* owner = nullptr);

/// Puts the file the save wrote, open as written (readable; its name from in the folder open as
/// folder, AT_FDCWD for paths), in place of the file to there. Just before, from must still name
/// the file open as written (StillBearsName), else nothing is done (moved); with written -1 the
/// file is taken by its name. Then as HowReplaced says: by a rename, which a refusal of the folder
/// fails with the file whole; by a write into the file in place, which keeps its owner, group,
/// rights, ACL and other names: the disk makes room for the new contents first, so that a full
/// disk refuses them with the file as it was; or not at all (othersFile). With expected given, the file written into in
/// place must be that one, and with expectedDigest (a FileContentDigest) must still hold those
/// bytes (else targetReplaced); the write holds the file's lock, so that two saves in place never
/// interleave, and waits for it a bounded time (busy, givenUp). beforeWriteInPlace, when given,
/// runs once the lock is held and the file checked, just before the file is touched (the caller
/// keeps the bytes whole elsewhere); its false leaves the file untouched (notKept). Once the bytes are on the disk, the name must still hold the file
/// and the file the bytes written (else changedMeanwhile). The file written stays under from
/// after a write in place, for the caller to remove. With flushBeforeRename, the file written,
/// not yet on the disk (it was to be written in place), is put there before a rename.
[[nodiscard]] Replacement ReplaceFile(int folder, const std::string& from, int written, const std::string& to,
                                      const FileIdentity* expected = nullptr, std::string_view expectedDigest = {},
                                      const std::function<bool()>& beforeWriteInPlace = {},
                                      bool flushBeforeRename = false);

}  // namespace kx
