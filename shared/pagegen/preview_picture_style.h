// How the preview inside the program has its browser draw a picture file as the published page's
// browsers draw it, where the two browsers read the file differently.
#pragma once

#include <string>
#include <string_view>

namespace kx {

/// The CSS declarations the preview inside the program gives the picture of the file named by
/// the CP932 path text, or an empty text when it needs none. A JPEG file whose first EXIF
/// segment gives no turn is shown unturned (image-orientation: none): the page gives it its
/// stored sides, as the published page's browsers show it, while the preview's browser would
/// take an orientation from a later EXIF segment and squeeze the turned picture into them. Any
/// other file (turned as the first segment says, not a JPEG, missing) needs none.
[[nodiscard]] std::string PreviewPictureStyle(std::string_view pathText);

}  // namespace kx
