// The digest of a local file, to compare with the one a server gives of its copy.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kx {

/// The digest of the whole file at path (CP932 path text) by algorithm, named as an FTP server
/// names it ("SHA-256", "SHA-512", "SHA-1", "MD5"; letter case ignored), in lower-case hex
/// digits; nothing for an algorithm not known here or a file that cannot be read.
[[nodiscard]] std::optional<std::string> LocalFileDigest(std::string_view path, std::string_view algorithm);

/// The number of hex digits of a digest by algorithm (named as for LocalFileDigest); 0 for an
/// algorithm not known here.
[[nodiscard]] std::size_t DigestHexLength(std::string_view algorithm);

}  // namespace kx
