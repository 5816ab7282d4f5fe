// Comparing two folders given as path texts, as the save checks do.
#pragma once

#include <string_view>

namespace kx {

/// True when two folder path texts name the same folder: written alike, compared without regard
/// to the case of ASCII letters (two-byte characters compare byte for byte, '\' and '/' count
/// alike and a trailing separator does not count), or two existing folders that are one (reached
/// through a link, "//" or "/./"). Two empty texts are no folder: false.
[[nodiscard]] bool IsSameFolder(std::string_view a, std::string_view b);

}  // namespace kx
