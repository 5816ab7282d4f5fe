// What tells one file of the DB folder from another that took its name later: the file itself
// (device and inode), its size and, for the pages a save wrote, a digest of its bytes; and what
// tells one content of a page from another (ContentDigest).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kx {

/// One file as a save or an open found it. Two marks are equal only for the same file (device
/// and inode) of the same size, and, where both read the bytes, of the same digest.
struct DbFileMark {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::size_t digest = 0;  ///< 0 when the bytes were not read
    friend bool operator==(const DbFileMark&, const DbFileMark&) = default;
};

/// The mark of the file at path (a path text), nothing when it is not there or is not a plain
/// file; with readBytes the digest of its bytes too (nothing when they cannot be read).
[[nodiscard]] std::optional<DbFileMark> MarkOfFile(const std::string& path, bool readBytes);

/// The SHA-256 of the bytes of the plain file at path (a path text), as hexadecimal text:
/// what tells one content of a file from another whatever file holds it. Nothing when it is not
/// there, is not a plain file or cannot be read whole.
[[nodiscard]] std::optional<std::string> ContentDigest(const std::string& path);

}  // namespace kx
