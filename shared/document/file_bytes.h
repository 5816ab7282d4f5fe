// Comparing the contents of two files.
#pragma once

#include <filesystem>

namespace kx {

/// True when a and b are regular files (links followed) holding the same bytes; false for a
/// missing file or one that cannot be read.
[[nodiscard]] bool SameFileBytes(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace kx
