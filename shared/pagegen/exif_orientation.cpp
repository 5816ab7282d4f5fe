/*
 * Finds the orientation in EXIF data by walking the first TIFF directory in place, without
 * copying. The segment check runs first, then the byte order is chosen, and two small readers
 * built on that choice fetch every later number. The readers check no bounds themselves, so each
 * offset is tested against the remaining length before it is used.
 */
#include "pagegen/exif_orientation.h"

#include <cstring>

namespace kx {

namespace {

/// "Exif", a zero byte and a fill byte: the fill byte is written 0 but not read.
constexpr std::size_t EXIF_HEADER = 6;

}  // namespace

bool IsExifSegment(const unsigned char* data, std::size_t size) {
    // The size test comes first so that the comparison has its five bytes.
    return data != nullptr && size > EXIF_HEADER && std::memcmp(data, "Exif\0", 5) == 0;
}

int ExifOrientation(const unsigned char* data, std::size_t size) {
    constexpr std::size_t TIFF_HEADER = 8;  // byte order, 42, offset of IFD0
    if (!IsExifSegment(data, size) || size < EXIF_HEADER + TIFF_HEADER) return 0;
    // Offsets count from the TIFF header.
    const unsigned char* tiff = data + EXIF_HEADER;
    const std::size_t length = size - EXIF_HEADER;
    bool bigEndian = false;
    if (tiff[0] == 'M' && tiff[1] == 'M') {
        bigEndian = true;
    } else if (!(tiff[0] == 'I' && tiff[1] == 'I')) {
        return 0;
    }
    const auto number16 = [&](std::size_t at) -> std::uint32_t {
        return bigEndian ? (std::uint32_t{tiff[at]} << 8 | tiff[at + 1]) : (std::uint32_t{tiff[at + 1]} << 8 | tiff[at]);
    };
    const auto number32 = [&](std::size_t at) -> std::uint32_t {
        return bigEndian ? (number16(at) << 16 | number16(at + 2)) : (number16(at + 2) << 16 | number16(at));
    };
    if (number16(2) != 42) return 0;
    const std::uint32_t directory = number32(4);
    // Testing the offset first keeps the unsigned subtraction from wrapping round.
    if (directory >= length || length - directory < 2) return 0;
    const std::uint32_t entries = number16(directory);
    constexpr std::uint32_t TAG_ORIENTATION = 0x0112;
    constexpr std::uint32_t TYPE_SHORT = 3;
    for (std::uint32_t i = 0; i < entries; ++i) {
        // tag (2), type (2), count (4), value (4)
        const std::size_t entry = directory + 2 + std::size_t{12} * i;
        // With the directory at 8, entry 1 starts at 22 and needs a length of at least 34.
        if (entry > length || length - entry < 12) return 0;
        if (number16(entry) != TAG_ORIENTATION || number16(entry + 2) != TYPE_SHORT || number32(entry + 4) != 1) continue;
        // A SHORT fills the first two of the four value bytes in either byte order.
        const std::uint32_t value = number16(entry + 8);
        if (value >= 1 && value <= 8) return static_cast<int>(value);
    }
    return 0;
}

}  // namespace kx
