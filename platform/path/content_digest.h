// What tells one content of a file from another, whatever file holds it and whenever it was
// written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kx {

/// The SHA-256 of the bytes of the plain file at path (or that a symbolic link there names), as
/// hexadecimal text. Nothing when it is not there, is not a plain file or cannot be read whole.
[[nodiscard]] std::optional<std::string> FileContentDigest(const std::filesystem::path& path);

}  // namespace kx
