// A JPEG picture read whole into 24-bit pixels, and 24-bit pixels written as a JPEG file,
// through libjpeg.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace kx {

/// The largest width or height of a picture we take from a file.
inline constexpr std::int32_t PICTURE_SIDE_MAX = 32767;
/// The most pixels of a picture we take from a file (8192 x 8192, 192 MB as 24-bit colour).
inline constexpr std::int64_t PICTURE_PIXELS_MAX = std::int64_t{8192} * 8192;

/// Pixels in rows from the top, three bytes (red, green, blue) a pixel, no padding.
struct RgbPicture {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<unsigned char> Pixels;
};

/// Reads the whole JPEG file (grey, colour or CMYK) as 24-bit pixels, turned as its EXIF
/// orientation shows it (as a browser shows it: a picture stored 120 x 80 with orientation 6
/// comes as 80 x 120). false for a file that is
/// missing, not a JPEG, damaged or cut short (libjpeg's warnings count as damage), whose width
/// or height is not 1 to 32767 or that has more than PICTURE_PIXELS_MAX pixels, and when memory
/// runs out; out is then unchanged. The pixels grow as the file's rows are decoded, so a small
/// file that declares a large picture claims no more than its rows; the buffers libjpeg keeps
/// for the whole picture of a progressive or multi-scan file are bounded by what the file's size
/// can account for (eight blocks of 64 coefficients a byte, beyond 8 MB for its rows), and
/// such a file whose picture needs more is refused before they are claimed.
[[nodiscard]] bool ReadJpegPicture(const std::filesystem::path& path, RgbPicture& out);

/// Whether a file's picture is within the bounds of ReadJpegPicture: it is, it is too large, or
/// it cannot be told (not a JPEG, damaged headers, a kind of picture the reader does not take).
enum class JpegPictureFit { Unknown, Fits, TooLarge };

/// Tells from the file's headers, without reading its rows, whether its picture is within the
/// bounds of ReadJpegPicture: its sides and pixels, and for a progressive or multi-scan file the
/// buffers of the whole picture, which must be within what the file's size can account for
/// (they are claimed and given back, never filled).
[[nodiscard]] JpegPictureFit FitJpegPicture(const std::filesystem::path& path);

/// Writes the pixels as a colour JPEG file (quality 100, chroma halved both ways) through a
/// temporary file renamed over path. false, and path untouched, when the picture's sizes do not
/// match its pixels or the file cannot be written.
[[nodiscard]] bool WriteJpegPicture(const std::filesystem::path& path, const RgbPicture& picture);

}  // namespace kx
