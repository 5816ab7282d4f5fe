// The whole screen as the display shows it, read from the X server: its root window with the
// windows on it.
#pragma once

#include "pagegen/jpeg_picture.h"

namespace kx {

/// Reads the whole screen of the X display the program's windows are on as 24-bit pixels.
/// false (out unchanged) when the program shows no X display, the server refuses the reading,
/// the screen's colours are not true colour, or what comes back is black all over: a screen with
/// windows on it is never that, so such a reading is taken as one the server did not really give.
[[nodiscard]] bool ReadScreen(RgbPicture& out);

}  // namespace kx
