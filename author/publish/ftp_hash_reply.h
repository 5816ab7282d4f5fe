// The server's digest of a file (the reply to HASH), taken only where it vouches for the whole
// file in the algorithm asked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kx {

/// The algorithm the connection asks the server's digests in (OPTS HASH), as servers name it.
inline constexpr std::string_view kServerDigestAlgorithm = "SHA-256";

/// The digest of a reply line to HASH ("213 SHA-256 0-1234 9f86d0...  /dir/name"), in lower-case
/// hex digits, when the line gives one of algorithm (letter case ignored) over the whole file of
/// size bytes: a range from 0 to its end, which servers write as size or as size - 1 (the last
/// byte); a digest of the algorithm's length in hex digits. Nothing for any other line: a part of
/// the file, another algorithm, a range or digest that does not parse.
[[nodiscard]] std::optional<std::string> WholeFileDigest(std::string_view reply, std::string_view algorithm,
                                                         std::uint64_t size);

}  // namespace kx
