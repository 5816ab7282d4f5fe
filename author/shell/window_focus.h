// The keyboard focus inside one window of the program, moved without bringing that window
// forward.
#pragma once

class wxWindow;

namespace kx {

/// Gives control the focus of its top-level window. While that window is the active one this
/// is the toolkit's SetFocus; otherwise control becomes the window's focused control, which
/// takes the keys once the author comes back to that window, and the window stays where it is:
/// the toolkit's SetFocus would bring it forward and take the keys from the window the author
/// works in. A control that takes no focus itself passes it to its first control that does.
/// False when neither control nor anything in it can take the focus now.
bool FocusWithinItsWindow(wxWindow& control);

}  // namespace kx
