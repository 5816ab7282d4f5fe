/*
 * Decides which file a save really replaces, whether a link leads somewhere the author should be
 * asked about, and what identifies a file or folder so that two looks can be compared. Files are
 * identified by device and inode without following a link in the name itself; folders by their
 * resolved place and their mount. Failed lookups give an identity that does not exist.
 */
#include "path/save_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "path/folder_mount.h"

namespace kx {

std::filesystem::path SaveTarget(const std::filesystem::path& path) {
    std::error_code ec;
    // symlink_status looks at the name itself; a missing name is no link either and comes back
    // unchanged.
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) return path;
    // The kernel's own reading of the links (relative ones from their folder, at most as many
    // as it follows).
    std::filesystem::path target = std::filesystem::canonical(path, ec);
    // canonical has already followed the whole chain, so the target's own status is enough here.
    if (ec || !std::filesystem::is_regular_file(std::filesystem::symlink_status(target, ec))) return path;
    return target;
}

std::optional<std::filesystem::path> LinkLeadingAway(const std::filesystem::path& path) {
    struct stat link {};
    if (path.empty() || ::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return std::nullopt;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) return std::nullopt;
    // The folder's own links are resolved too, because it is compared with a fully resolved target
    // below.
    const std::filesystem::path folder = std::filesystem::weakly_canonical(absolute.parent_path(), ec);
    if (ec) return std::nullopt;
    std::filesystem::path leadsTo = std::filesystem::canonical(absolute, ec);
    if (ec) {
        // A link to nothing (or into a folder that cannot be looked at): its own text.
        const std::filesystem::path text = std::filesystem::read_symlink(absolute, ec);
        if (ec) return std::nullopt;
        // A relative text is taken from the folder: "../c" in /a/b gives /a/c. An absolute text
        // replaces the folder in this join.
        leadsTo = (folder / text).lexically_normal();
    }
    // Within the folder is also within a folder of it.
    const std::filesystem::path within = leadsTo.parent_path();
    // Compares whole path components, not characters: for the folder /a/b, a target in /a/b/c is
    // inside, while one in /a/bc differs at the second name.
    const bool inside = std::mismatch(folder.begin(), folder.end(), within.begin(), within.end()).first == folder.end();
    if (link.st_uid != ::geteuid() || !inside) return leadsTo;
    return std::nullopt;
}

namespace {

FileIdentity Identity(const struct stat& info) {
    return {.exists = true, .device = info.st_dev, .inode = info.st_ino, .folder = {}, .mount = {}};
}

}  // namespace

FileIdentity IdentityAt(int folder, const std::string& name) {
    struct stat info {};
    // A negative descriptor is refused except AT_FDCWD, which is itself a negative number.
    if ((folder < 0 && folder != AT_FDCWD) || name.empty() || ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return {};
    return Identity(info);
}

FileIdentity IdentityOfOpen(int fd) {
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) return {};
    return Identity(info);
}

FileIdentity FolderIdentityOf(const std::filesystem::path& file) {
    // A bare file name has no parent part, so it is held by the current folder.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    const std::filesystem::path standing = std::filesystem::canonical(folder, ec);
    if (ec) return {};
    // O_PATH holds the folder without needing permission to read it, which is enough to ask for
    // its mount.
    const int held = ::open(standing.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (held < 0) return {};
    std::string mount = MountOfOpen(held);
    ::close(held);
    return {.exists = true, .device = 0, .inode = 0, .folder = standing.string(), .mount = std::move(mount)};
}

FileIdentity FolderIdentityOfOpen(int fd) {
    if (fd < 0) return {};
    // The kernel's own name of the folder the descriptor holds, wherever it stands now.
    std::error_code ec;
    const std::filesystem::path standing = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    if (ec || standing.empty()) return {};
    return {.exists = true, .device = 0, .inode = 0, .folder = standing.string(), .mount = MountOfOpen(fd)};
}

FileIdentity IdentityOf(const std::filesystem::path& path) {
    struct stat info {};
    if (path.empty() || ::lstat(path.c_str(), &info) != 0) return {};
    return Identity(info);
}

}  // namespace kx
