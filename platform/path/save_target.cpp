#include "path/save_target.h"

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

FileIdentity IdentityOf(const std::filesystem::path& path) {
    struct stat info {};
    if (path.empty() || ::lstat(path.c_str(), &info) != 0) return {};
    return {.exists = true, .device = info.st_dev, .inode = info.st_ino};
}

}  // namespace kx
