// Test helpers that read what the virtual display shows: the pixels of a rectangle of the screen,
// and of a picture, to compare with them.
#pragma once

#include <wx/gdicmn.h>

#include <string>
#include <vector>

#include "pagegen/jpeg_picture.h"

class wxImage;

namespace kx::testing {

/// The pixels (red, green, blue) of rect (screen coordinates) in a reading of the whole screen,
/// row by row; empty when rect does not lie inside it.
[[nodiscard]] std::vector<unsigned char> PixelsIn(const RgbPicture& screen, const wxRect& rect);
/// The pixels of rect as the display shows them now; empty when the screen cannot be read.
[[nodiscard]] std::vector<unsigned char> ScreenPixels(const wxRect& rect);
/// The pixels of a picture in the same order.
[[nodiscard]] std::vector<unsigned char> PicturePixels(const wxImage& image);
/// Writes a reading of the whole screen as a PNG file (to look at after a failure).
void SaveScreen(const RgbPicture& screen, const std::string& file);

}  // namespace kx::testing
