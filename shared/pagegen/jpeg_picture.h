// A JPEG picture read whole into 24-bit pixels, and 24-bit pixels written as a JPEG file,
// through libjpeg.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace kx {

/// The largest width or height of a picture we take from a file.
inline constexpr std::int32_t PICTURE_SIDE_MAX = 32767;

/// Pixels in rows from the top, three bytes (red, green, blue) a pixel, no padding.
struct RgbPicture {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<unsigned char> Pixels;
};

/// Reads the whole JPEG file (grey, colour or CMYK) as 24-bit pixels. false for a file that is
/// missing, not a JPEG, damaged or cut short (libjpeg's warnings count as damage), or whose
/// width or height is not 1 to 32767; out is then unchanged.
[[nodiscard]] bool ReadJpegPicture(const std::filesystem::path& path, RgbPicture& out);

/// Writes the pixels as a colour JPEG file (quality 100, chroma halved both ways) through a
/// temporary file renamed over path. false, and path untouched, when the picture's sizes do not
/// match its pixels or the file cannot be written.
[[nodiscard]] bool WriteJpegPicture(const std::filesystem::path& path, const RgbPicture& picture);

}  // namespace kx
