/*
 * Reads short runs of bytes from a file and interprets them as signatures and numbers. The
 * constructor settles once whether the file can be read, and ReadAt then cuts each request to the
 * size found at that time. The number readers do not check bounds, so callers have to check the
 * length of what ReadAt returned first.
 */
#include "pagegen/media_file.h"

#include <algorithm>
#include <system_error>

namespace kx {

MediaFile::MediaFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return;
    in_.open(path, std::ios::binary);
    open_ = in_.is_open();
    size_ = size;
}

// Ten bytes asked at offset 95 of a 100-byte file give 5.
std::string MediaFile::ReadAt(std::uint64_t offset, std::size_t count) {
    if (!open_ || offset >= size_) return {};
    const std::uint64_t available = size_ - offset;
    std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(count, available)), '\0');
    // A failed earlier read leaves its error state set, and the seek would then fail too.
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(in_ ? bytes.size() : static_cast<std::size_t>(std::max<std::streamsize>(in_.gcount(), 0)));
    return bytes;
}

// Against "GIF", a head of "GI" is Cut and "GX" is Other.
Signature SignatureAt(const std::string& head, std::size_t at, std::string_view signature) {
    if (head.empty()) return Signature::Other;
    if (head.size() <= at) return Signature::Cut;
    const std::size_t present = std::min(head.size() - at, signature.size());
    if (std::string_view(head).substr(at, present) != signature.substr(0, present)) return Signature::Other;
    return present == signature.size() ? Signature::Begins : Signature::Cut;
}

// Without the unsigned casts, bytes from 0x80 up could turn negative. Bytes 0x40 0x01 give 64 +
// 256 = 320.
std::uint32_t LittleEndian16(const std::string& bytes, std::size_t offset) {
    return static_cast<unsigned char>(bytes[offset]) | std::uint32_t{static_cast<unsigned char>(bytes[offset + 1])} << 8;
}

std::uint32_t LittleEndian32(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

std::uint32_t BigEndian32(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

}  // namespace kx
