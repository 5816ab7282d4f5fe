// The paths of page files in the DB folder.
#pragma once

#include <string>
#include <string_view>

#include "path/path_codec.h"

namespace kx {

/// name in the DB folder (path texts): one separator between them, whether or not the folder
/// setting ends with one.
[[nodiscard]] inline std::string JoinDbPath(std::string_view folder, std::string_view name) {
    return WithFinalSeparator(std::string(folder)) + std::string(name);
}

}  // namespace kx
