// Reading the header bytes of a picture or movie file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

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

/// How the first bytes of a file stand to a format's signature.
enum class Signature {
    Other,   ///< they differ from it, or the file is empty
    Cut,     ///< the file ends inside it: all of the file is a first part of it
    Begins,  ///< it is there whole
};

/// How head, the first bytes of a file (all of it where the file is shorter than what was
/// asked), stands to signature at offset at; the bytes before it were found as their format
/// has them. A file that ends before at is cut.
[[nodiscard]] Signature SignatureAt(const std::string& head, std::size_t at, std::string_view signature);

/// The unsigned little-endian 16-bit number at offset of bytes (offset + 2 <= size).
[[nodiscard]] std::uint32_t LittleEndian16(const std::string& bytes, std::size_t offset);
/// The unsigned little-endian 32-bit number at offset of bytes (offset + 4 <= size).
[[nodiscard]] std::uint32_t LittleEndian32(const std::string& bytes, std::size_t offset);
/// The unsigned big-endian 32-bit number at offset of bytes (offset + 4 <= size).
[[nodiscard]] std::uint32_t BigEndian32(const std::string& bytes, std::size_t offset);

}  // namespace kx
