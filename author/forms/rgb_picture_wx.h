// 24-bit pixels of the core (RgbPicture) and wx images, both ways.
#pragma once

#include <wx/image.h>

#include "pagegen/jpeg_picture.h"

namespace kx {

/// The picture as a wx image; an invalid image when it has no pixels or memory runs out.
[[nodiscard]] wxImage RgbPictureToImage(const RgbPicture& picture);
/// The colour of the image's pixels, without its alpha or mask: 24 bits a pixel.
[[nodiscard]] RgbPicture ImageToRgbPicture(const wxImage& image);

}  // namespace kx
