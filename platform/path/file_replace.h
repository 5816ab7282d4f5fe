// How a file that a save wrote under a name of its own takes the place of the file it replaces:
// by a rename, or, in a folder with the sticky bit where only a file's owner may rename over it,
// by a write into that file in place. The material's own save and the Web save replace files by
// this one piece.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "path/file_lock.h"
#include "path/save_target.h"

namespace kx {

/// How a file took the place of another (ReplaceFile).
struct Replacement {
    int error = 0;               ///< 0, or the errno of the failure
    bool moved = false;          ///< the save's own name no longer held the file it wrote: nothing was replaced
    bool targetReplaced = false; ///< the file to replace was not the one expected: nothing was replaced
    /// The file was to be written into in place: the disk had no room for its new contents (it is
    /// as it was), or the write failed (cutShort), or it was written (no error).
    bool inPlace = false;
    bool cutShort = false;       ///< a write in place failed half-way: the file holds the start of its new contents, the rest of its old ones
    /// The file to write into in place: another program held its lock for the whole wait
    /// (kInPlaceLockWait), or the author gave the wait up (givenUp); nothing was written.
    bool busy = false;
    bool givenUp = false;
    /// Written into in place, but then its name no longer held the file written (another
    /// program's save renamed a file over it), or the file no longer held the bytes written
    /// (another program wrote into it without its lock): the author's bytes are not what the
    /// file holds.
    bool changedMeanwhile = false;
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

/// In a folder with the sticky bit (open as folder; AT_FDCWD for a path), where only a file's
/// owner (or the folder's) renames over it: whether the file name, another user's, can be
/// replaced only by a write into it in place. refused is set where it cannot be replaced at all
/// (the author may not write it, or it is no regular file).
[[nodiscard]] bool OnlyWrittenInPlace(int folder, const std::string& name, bool& refused);

/// Puts the file the save wrote, open as written (readable; its name from in the folder open as
/// folder, AT_FDCWD for paths), in place of the file to there. Just before, from must still name
/// the file open as written (StillBearsName), else nothing is done (moved); with written -1 the
/// file is taken by its name. Then by a rename; where a sticky folder refuses the rename of
/// another account's file (OnlyWrittenInPlace), by a write into the file in place when the author
/// may write it, which keeps its owner,
/// group, rights, ACL and other names: the disk makes room for the new contents first, so that a
/// full disk refuses them with the file as it was. With expected given, the file written into in
/// place must be that one, and with expectedDigest (a FileContentDigest) must still hold those
/// bytes (else targetReplaced); the write holds the file's lock, so that two saves in place never
/// interleave, and waits for it a bounded time (busy, givenUp). beforeWriteInPlace, when given,
/// runs once the lock is held and the file checked, just before the file is touched (the caller
/// keeps the bytes whole elsewhere). Once the bytes are on the disk, the name must still hold the file
/// and the file the bytes written (else changedMeanwhile). The file written stays under from
/// after a write in place, for the caller to remove.
[[nodiscard]] Replacement ReplaceFile(int folder, const std::string& from, int written, const std::string& to,
                                      const FileIdentity* expected = nullptr, std::string_view expectedDigest = {},
                                      const std::function<void()>& beforeWriteInPlace = {});

}  // namespace kx
