// What tells one file of the DB folder from another that took its name later: the file itself
// (device and inode), its size and, for the pages a save wrote, a digest of its bytes; and what
// tells one content of a page from another (ContentDigest).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

/// The mark of a page in the state of a material when the page file is not there.
inline constexpr std::string_view kNoPageFileMark = "-";
/// The mark of a page file that is there but cannot be read (a read error, no permission, not a
/// plain file): no digest is ever this text, and no read of it is ever taken for the one before.
inline constexpr std::string_view kUnreadablePageFileMark = "?";

/// What the state of a material holds for the page file at path (a path text): its
/// ContentDigest, kNoPageFileMark when nothing is there, kUnreadablePageFileMark when something
/// is there that cannot be read whole.
[[nodiscard]] std::string PageFileMark(const std::string& path);

/// What the state of a material holds for the page file at path (a path text) where the save
/// count vouches for the rows, read without its bytes: its inode, size, and the times of its last
/// change of bytes and of status, to the nanosecond; kNoPageFileMark when nothing is there,
/// kUnreadablePageFileMark when it cannot be looked at. Never proof alone that a file is the one
/// before: only a tripwire for a file that an older program replaced under the same name.
[[nodiscard]] std::string PageFileStamp(const std::string& path);

}  // namespace kx
