// The natural size of a picture or movie file, found from its contents.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

/// Width then height in pixels; (-1, -1) when no size was found.
struct PixelSize {
    std::int32_t Width = -1;
    std::int32_t Height = -1;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

/// Whether a picture file can be shown: it fits the bounds of our picture reader, it is too
/// large, or it is a picture whose sides cannot be read whole (cut short or damaged).
enum class PictureJudgement { Fits, TooLarge, SidesNotRead };

/// Finds the width and height of a JPEG, GIF, AVI, BMP or PNG file by its contents, whatever its
/// name says. Never fails: a missing, unreadable, damaged or unknown file gives (-1, -1).
class CMediaSizeProbe {
public:
    /// The size of the file named by the CP932 path text (a relative path is taken from the
    /// current folder). The formats are tried in the order JPEG, GIF, AVI, BMP, PNG; the first
    /// that finds a width decides.
    [[nodiscard]] static PixelSize GetMediaSize(std::string_view pathText);

    /// Whether the picture of the file can be shown: a JPEG within the bounds of our picture
    /// reader (FitJpegPicture), a GIF (its first frame included, which a browser shows whole
    /// even where it reaches past the GIF's screen), BMP or PNG file, or a WebP, AVIF, HEIF or
    /// icon file that the preview's browser decodes (ReadDeclaredPicture), whose sides and
    /// pixels are within them; each told by its contents, whatever its name. A picture of one of
    /// these formats whose sides cannot be read whole does not fit (SidesNotRead): a file that
    /// ends before them or inside the bytes its format is known by (one still being copied may
    /// grow to any size), a JPEG whose headers cannot be read, a WebP, AVIF, HEIF or icon file
    /// whose headers cannot be. An empty file and a file of another kind pass. pathText as above.
    [[nodiscard]] static PictureJudgement JudgePicture(std::string_view pathText);

    /// Whether JudgePicture finds that the picture fits.
    [[nodiscard]] static bool PictureFits(std::string_view pathText);

    /// The message that refuses the picture file named by pathText (CP932), whose sides cannot
    /// be read whole; it names the file.
    [[nodiscard]] static std::string PictureSidesNotReadMessage(std::string_view pathText);

    /// The message that refuses the picture file named by pathText (CP932), which does not fit;
    /// it names the file.
    [[nodiscard]] static std::string PictureTooLargeMessage(std::string_view pathText);
};

}  // namespace kx
