// The author's hand at the virtual display, sent straight to the display: nothing of the program
// runs while they are sent, so a test may send them from inside any wait of the program.
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

#include <vector>

namespace kx::testing {

/// Moves the pointer to at (screen) and clicks the left button there, the events sent to the
/// display together: the program sees none of them before the display has routed them all;
/// false when the display cannot be driven.
bool FakeClickAt(wxPoint at);

/// Moves the pointer to at (screen) without a click; false when the display cannot be driven.
bool FakePointerTo(wxPoint at);

/// Presses and lets go of each key (X key symbols: 0xff54 Down, 0xff52 Up, 0xff0d Return) in
/// turn, where the keyboard's focus is; altDown holds Alt over them all.
bool FakeKeys(const std::vector<unsigned long>& keys, bool altDown = false);

/// Asks the display to close the top-level window, as the window manager does for Alt+F4 or
/// the title bar's close button (its WM_DELETE_WINDOW message); false when the display cannot
/// be driven.
bool FakeCloseRequest(const wxWindow& topLevel);

inline constexpr unsigned long KEY_DOWN = 0xff54;
inline constexpr unsigned long KEY_UP = 0xff52;
inline constexpr unsigned long KEY_RETURN = 0xff0d;
inline constexpr unsigned long KEY_SPACE = 0x20;

}  // namespace kx::testing
