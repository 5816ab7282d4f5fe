// A picture of the whole screen from the desktop's screenshot portal (the desktop portal's
// Screenshot interface on the session bus), for desktops where no X server shows the screen.
#pragma once

#include <chrono>
#include <functional>

#include "pagegen/jpeg_picture.h"
#include "shell/screen_snapshot_source.h"

namespace kx {

/// Waits until ready() answers true, asking it again every few milliseconds.
using PortalWait = std::function<void(const std::function<bool()>& ready)>;

/// How long the portal has to answer, the desktop's own question to the author included.
inline constexpr std::chrono::milliseconds PORTAL_ANSWER_LIMIT{std::chrono::seconds(60)};

/// Asks the portal for a picture of the whole screen without letting the author change it, waits
/// for its answer through wait (at most limit) and reads the PNG file it names into out. The
/// file is the desktop's and stays where it is. Cancelled when the author declined; Failed (out
/// unchanged) when there is no session bus or portal, the portal refused, did not answer within
/// limit (the request is closed then), or its file cannot be read as a PNG picture within the
/// picture bounds.
[[nodiscard]] ScreenReading TakePortalScreenshot(RgbPicture& out, const PortalWait& wait,
                                                 std::chrono::milliseconds limit = PORTAL_ANSWER_LIMIT);

}  // namespace kx
