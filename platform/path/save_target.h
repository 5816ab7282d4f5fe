// Where a save of a file the author named writes: through a symbolic link to the file it leads
// to, so that the link stays and everyone who opens the file sees the new contents; and what
// stood under that name when the save looked, told again just before its rename.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace kx {

/// The file a save of path replaces: path itself, or, when path is a symbolic link that leads
/// (through any chain of links) to a regular file, that file; the save writes its temporary file
/// beside it and renames it over it, and the link stays as it was, as desktop editors save. A
/// link that leads nowhere or to anything but a regular file is replaced itself, as before.
[[nodiscard]] std::filesystem::path SaveTarget(const std::filesystem::path& path);

/// Where the name path leads when it is a symbolic link that a save chosen onto it must not write
/// through unasked: one that leads (through any chain of links) out of the folder that holds it
/// (to a name neither in it nor in a folder within it), or one that another account owns (a
/// colleague's link in a team's folder). What it leads to as the file system names it (the
/// kernel's reading of the links; for a link to nothing, its text taken from its folder); nothing
/// for a name that is no link, or a link of the author's own within its folder, which a save
/// writes through as before.
[[nodiscard]] std::optional<std::filesystem::path> LinkLeadingAway(const std::filesystem::path& path);

/// The file a name stands for in the file system (the name itself: a link is not followed), to
/// tell whether it is still the one a save looked at: the same file, or still none. Another
/// program's save over it (a new file renamed there) or a link put in its place is another.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    /// For a folder: where it stands, its links followed (device and inode stay 0). A share
    /// mounted again numbers its folders anew; where a folder stands does not change.
    std::string folder;
    /// For a folder: the file system it is on (MountOfOpen), which a share mounted again keeps
    /// and a share unmounted (its bare mount point left) or another file system mounted there
    /// changes.
    std::string mount;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

/// The identity of the name path; none (exists false) when it cannot be looked at.
[[nodiscard]] FileIdentity IdentityOf(const std::filesystem::path& path);
/// The identity of the name in the folder open as folder (a descriptor; AT_FDCWD for a path),
/// as IdentityOf.
[[nodiscard]] FileIdentity IdentityAt(int folder, const std::string& name);
/// The identity of the file open as fd (a descriptor; O_PATH ones too); none when it fails.
[[nodiscard]] FileIdentity IdentityOfOpen(int fd);
/// The identity of the folder that holds file, reached as the system reaches it (the links on
/// the way followed: a link to a folder that the author opened through stands for its folder):
/// where it stands; none when it cannot be looked at. A link put in place of a folder on the way
/// leads elsewhere, and is another; so is the folder where another file system stands now.
[[nodiscard]] FileIdentity FolderIdentityOf(const std::filesystem::path& file);
/// The identity, as FolderIdentityOf, of the folder open as fd (a descriptor; O_PATH ones too).
[[nodiscard]] FileIdentity FolderIdentityOfOpen(int fd);

}  // namespace kx
