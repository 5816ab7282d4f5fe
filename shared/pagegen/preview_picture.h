// How the preview inside the program has its browser draw a picture file as the published page's
// browsers draw it, where the two browsers read the file differently.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

/// The largest picture file the preview takes into its page as a data: URL.
constexpr std::uintmax_t PREVIEW_PICTURE_INLINE_BYTES_MAX = 8 * 1024 * 1024;

/// A picture as the preview inside the program names it: its source and the CSS declarations of
/// its style (empty for none).
struct PreviewPicture {
    std::string Src;
    std::string Style;
};

/// The picture of the file named by the CP932 path text as the preview inside the program shows
/// it. A JPEG file whose first EXIF segment gives no turn but a later one does is shown unturned, as the published page's browsers show it (which read the first
/// EXIF segment alone), where the preview's browser would take an orientation from a later
/// segment and squeeze the turned picture into the stored sides the page gives it: its source is
/// the file's bytes as a data: URL, styled image-orientation: none (the preview's browser takes
/// that style only for a picture of the page's own origin, which a file of its own is not). Any
/// other file (turned as its first segment says, no later segment that turns it, larger than
/// PREVIEW_PICTURE_INLINE_BYTES_MAX, not a JPEG, missing, unreadable) keeps the path text as its
/// source, without a style.
[[nodiscard]] PreviewPicture PreviewPictureOf(std::string_view pathText);

}  // namespace kx
