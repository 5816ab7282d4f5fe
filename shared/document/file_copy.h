// Copying a file into a folder that others may share: through a new temporary file made there
// exclusively, renamed over the target only when the copy is complete.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string_view>

#include "path/file_rights.h"

namespace kx {

/// Copies the regular file source to target. The bytes go into a new file created exclusively
/// (O_EXCL) beside the target and written through its own descriptor, which then takes the
/// rights of the file it replaces (FileRights), or the source's permission bits for a new name
/// or one a link or anything but a file bore, and is renamed over the target: a link planted at the target or
/// anywhere else in the folder is never followed, and a failed copy leaves an existing target
/// as it was. With replace false an existing target (or link) is never replaced, even one that
/// appears during the copy. Returns 0, or the errno of the failure (ENOENT for a source that
/// is missing or no regular file, or for the copy's own new file that another program moved away
/// from its name before the rename; EEXIST for a target kept).
[[nodiscard]] int CopyFileThroughNewFile(const std::filesystem::path& source,
                                         const std::filesystem::path& target, bool replace);

/// Renames from to to, never over an existing name (nor a link): the no-replace rename, or a
/// hard link and the removal of from where the file system has no such rename, or where it has
/// neither an exclusive create of to (a placeholder, IsLeftOverPlaceholder) and a plain rename
/// over that empty file. A placeholder that a save ending before its rename left under to counts
/// as no file and is replaced. 0 or the errno (EEXIST for a name taken; ENOTSUP where the file
/// system has none of the three).
[[nodiscard]] int RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

/// Whether path is a placeholder of RenameWithoutReplacing that its save left, ending before the
/// rename over it: an empty file that nobody may read, made so, and that no save holds. Such a
/// file is no file of the author's: a save of its name replaces it, without a question.
[[nodiscard]] bool IsLeftOverPlaceholder(const std::filesystem::path& path);

/// Writes the bytes of the regular file source to target, a file open for writing. 0, or the
/// errno of the failure (ENOENT for a source that is missing or no regular file).
[[nodiscard]] int CopyIntoOpenFile(const std::filesystem::path& source, int target);

/// Whether path is a symbolic link to nothing.
[[nodiscard]] bool IsDanglingLink(const std::filesystem::path& path);

/// Whether name is that of the temporary file of CopyFileThroughNewFile (".kxcopy-" and six
/// letters or digits), which a program that ends in the middle of a copy leaves behind.
[[nodiscard]] bool IsCopyTemporaryFileName(std::string_view name);

}  // namespace kx
