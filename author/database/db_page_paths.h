// The paths of page files in the DB folder.
#pragma once

#include <string>
#include <string_view>

#include "path/path_codec.h"

namespace kx {

/// name in the DB folder (path texts): one separator between them, whether or not the folder
/// setting ends with one.
[[nodiscard]] inline std::string JoinDbPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // The trail byte of a two-byte character is never a separator.
    if (!path.empty() && GetFolderPart(path) != path) path += '/';
    return path + std::string(name);
}

}  // namespace kx
