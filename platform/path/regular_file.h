// Opening and reading files the user chose or dropped: only regular files are opened, so a pipe
// or device never blocks the caller, and a read takes no more than the caller's bound.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace kx {

/// Opens path for reading when it is a regular file (a link to one included): a descriptor
/// (close-on-exec), or -1 for a missing file, a folder, a pipe, a device or a socket. A pipe is
/// never waited for: it is opened without blocking and refused.
[[nodiscard]] int OpenRegularFile(const std::filesystem::path& path);

/// OpenRegularFile as a stdio stream for reading in binary; null when it cannot.
[[nodiscard]] std::FILE* OpenRegularFileStream(const std::filesystem::path& path);

/// At most maxBytes bytes from the start of the regular file path; nullopt when it is no
/// regular file or cannot be read.
[[nodiscard]] std::optional<std::string> ReadRegularFile(const std::filesystem::path& path,
                                                        std::size_t maxBytes);

}  // namespace kx
