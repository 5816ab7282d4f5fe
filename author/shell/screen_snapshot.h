// The whole screen as the display shows it: read from the X server (its root window with the
// windows on it), or through the desktop's screenshot portal where no X server shows it.
#pragma once

#include "pagegen/jpeg_picture.h"
#include "shell/screen_snapshot_source.h"

namespace kx {

/// Reads the whole screen the program's windows are on as 24-bit pixels, from where
/// ChooseScreenSource says. Failed (out unchanged) when it cannot be read: from the X server, when
/// the server refuses the reading, the screen's colours are not true colour, or what comes back is
/// black all over (a screen with windows on it is never that, so such a reading is taken as one
/// the server did not really give); through the portal, as TakePortalScreenshot says, its wait
/// letting only painting through. Cancelled when the author declined the desktop's question.
[[nodiscard]] ScreenReading ReadScreen(RgbPicture& out);

}  // namespace kx
