// A window of the program put in front at a point of the screen, before a real click there.
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

namespace kx::testing {

/// Makes a click at screen point at reach window's top-level window: when another window (the
/// one it was opened over, a tooltip) stands over that point, the window is brought to the front
/// with the keys as the author brings it from the task bar, and the point waited for; false
/// when it still does not reach it.
[[nodiscard]] bool BringToFrontAt(wxWindow& window, wxPoint at);

}  // namespace kx::testing
