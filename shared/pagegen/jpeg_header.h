// The picture size in the frame header of a JPEG file, read through libjpeg.
#pragma once

#include <cstdint>
#include <filesystem>

namespace kx {

/// Reads the JPEG headers of the file up to its first scan and gives the picture's width and
/// height as it is shown: an EXIF orientation of 5 to 8 (a quarter turn) swaps the frame
/// header's sides, as a browser shows them. false for a file that is not a readable JPEG (damaged, cut short, other format);
/// libjpeg's errors come back here and nothing is printed.
[[nodiscard]] bool ReadJpegSize(const std::filesystem::path& path, std::int32_t& width,
                                std::int32_t& height);

/// What the APP1 segments of a JPEG file's headers say of its orientation.
struct JpegOrientation {
    int Orientation = 0;   ///< the EXIF orientation a browser takes (the first EXIF segment's, 1 to 8); 0 for none
    /// Whether an EXIF segment after the first gives a turn (2 to 8): a reader that takes any
    /// segment's orientation turns the picture where browsers do not.
    bool LaterSegmentTurns = false;
};

/// Reads the JPEG headers of the file up to its first scan for what they say of its orientation.
/// false for a file that is not a readable JPEG, as ReadJpegSize.
[[nodiscard]] bool ReadJpegOrientation(const std::filesystem::path& path, JpegOrientation& out);

}  // namespace kx
