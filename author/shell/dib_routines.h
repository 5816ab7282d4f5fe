// Device-independent bitmaps (DIBs) as the program keeps them: one packed block holding a 40-byte
// header, the colour table and the pixel rows. The scanner's page is written and read back as a
// .bmp file, and a DIB of any of the usual formats becomes 24-bit pixels for the picture views
// and the JPEG writer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "pagegen/jpeg_picture.h"

namespace kx {

inline constexpr std::uint32_t BI_RGB = 0;
inline constexpr std::uint32_t BI_RLE8 = 1;
inline constexpr std::uint32_t BI_RLE4 = 2;
inline constexpr std::uint32_t BI_BITFIELDS = 3;

/// The 40-byte header of a DIB, field by field.
struct DibHeader {
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;  ///< negative: rows from the top
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = BI_RGB;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};

/// Header, colour table (or the three masks of BI_BITFIELDS) and pixel rows, in one block.
using PackedDib = std::vector<std::uint8_t>;

/// Bytes of one pixel row: ((bits x width + 31) / 32) x 4.
[[nodiscard]] std::int64_t DibRowSize(std::int32_t width, int bitCount);
/// The header's used-colour count when not 0, else 2^bits up to 8 bits, else 0.
[[nodiscard]] std::uint32_t CountDibColors(const DibHeader& header);
/// 4 bytes a colour, 12 more for the masks of BI_BITFIELDS.
[[nodiscard]] std::uint32_t GetColorTableSize(const DibHeader& header);
/// The header of dib with its image size and colour count filled; nullopt for a block shorter
/// than a header.
[[nodiscard]] std::optional<DibHeader> GetDibHeader(const PackedDib& dib);

/// Reads a .bmp file, or a DIB without the "BM" file header, as a packed DIB with a 40-byte
/// header (a 12-byte core header and its 3-byte colours are widened). nullopt for a file that
/// is missing, short, or has a header of another size.
[[nodiscard]] std::optional<PackedDib> LoadDibFile(const std::filesystem::path& path);

/// The pixels of dib as 24-bit colour, rows from the top: 1, 4 and 8 bits with their colour
/// table, 16 and 32 bits plain or with masks, 24 bits. false (out unchanged) for compressed rows,
/// another bit count, a size beyond PICTURE_SIDE_MAX or a block too short for its pixels.
[[nodiscard]] bool ConvertDibToRgb(const PackedDib& dib, RgbPicture& out);

/// Writes the picture as a 24-bit .bmp file (bottom row first); false when it cannot.
[[nodiscard]] bool WriteDibFile(const std::filesystem::path& path, const RgbPicture& picture);

/// A scanned page larger than this on the screen (width x height x screen bits / 8) is refused.
inline constexpr std::int64_t SCAN_SCREEN_BYTES_MAX = 16384000;
/// 0 when a scanned page of width x height fits; otherwise the percentage by which to scan it
/// smaller: the excess over the limit in percent of the size, rounded, plus 1.
[[nodiscard]] int ScanReductionPercent(std::int32_t width, std::int32_t height, int screenBits);

}  // namespace kx
