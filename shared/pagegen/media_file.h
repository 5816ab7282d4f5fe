// Reading the header bytes of a picture or movie file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace kx {

/// A media file opened for reading its header bytes. A file that cannot be opened reads as empty.
class MediaFile {
public:
    explicit MediaFile(const std::filesystem::path& path);
    [[nodiscard]] bool IsOpen() const { return open_; }
    [[nodiscard]] std::uint64_t Size() const { return size_; }
    /// Up to count bytes from offset; fewer at the end of the file, none past it or on error.
    [[nodiscard]] std::string ReadAt(std::uint64_t offset, std::size_t count);

private:
    std::ifstream in_;
    std::uint64_t size_ = 0;
    bool open_ = false;
};

/// The unsigned little-endian 32-bit number at offset of bytes (offset + 4 <= size).
[[nodiscard]] std::uint32_t LittleEndian32(const std::string& bytes, std::size_t offset);
/// The unsigned big-endian 32-bit number at offset of bytes (offset + 4 <= size).
[[nodiscard]] std::uint32_t BigEndian32(const std::string& bytes, std::size_t offset);

}  // namespace kx
