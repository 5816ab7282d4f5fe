#include "path/save_target.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <system_error>

namespace kx {

std::filesystem::path SaveTarget(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) return path;
    // The kernel's own reading of the links (relative ones from their folder, at most as many
    // as it follows).
    std::filesystem::path target = std::filesystem::canonical(path, ec);
    if (ec || !std::filesystem::is_regular_file(std::filesystem::symlink_status(target, ec))) return path;
    return target;
}

namespace {

FileIdentity Identity(const struct stat& info) { return {.exists = true, .device = info.st_dev, .inode = info.st_ino}; }

}  // namespace

FileIdentity IdentityAt(int folder, const std::string& name) {
    struct stat info {};
    if (folder < 0 || name.empty() || ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return {};
    return Identity(info);
}

FileIdentity IdentityOfOpen(int fd) {
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) return {};
    return Identity(info);
}

FileIdentity FolderIdentityOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return {};
    return Identity(info);
}

FileIdentity IdentityOf(const std::filesystem::path& path) {
    struct stat info {};
    if (path.empty() || ::lstat(path.c_str(), &info) != 0) return {};
    return {.exists = true, .device = info.st_dev, .inode = info.st_ino};
}

}  // namespace kx
