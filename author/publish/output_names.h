// File names chosen for an output and the paths made from them.
#pragma once

#include <string>
#include <string_view>

namespace kx {

/// True for a file name that stays in the folder it is joined to: not empty, not "." or "..",
/// and without a separator or NUL (a trail byte of a two-byte character is none).
[[nodiscard]] bool IsPlainOutputName(std::string_view name);

/// The path text of name in folder: a '/' is put between them unless folder ends with a
/// separator.
[[nodiscard]] std::string JoinFolder(std::string folder, std::string_view name);

}  // namespace kx
