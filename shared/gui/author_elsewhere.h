// The program's message boxes and the desktop's rules for focus: a box stands over the window it
// blocks, and the window manager decides whether it comes forward with the keys, by the time of
// the author's last key or click in the program that the toolkit stamps it with. The program
// brings no window forward of its own accord.
#pragma once

class wxMessageDialog;

namespace kx {

/// From now on, for the program's life, each message box of the program is made transient for
/// and modal over its owner before it maps (see ShowBoxOverItsOwner). Once for the program:
/// later calls do nothing.
void KeepMessageBoxesOverTheirOwners();

/// Called as box, a message box, begins to show (before the toolkit shows it): the box comes up
/// transient for and modal over the window it belongs to (its parent: the window it blocks),
/// without bringing that window forward first, which the toolkit's message box does of its own
/// accord (a request the window manager grants whatever the author does meanwhile: it took the
/// keys from the program the author was in), centred on it. Nothing is waited for: a box over a
/// minimised owner comes minimised with it, and one over an owner the window manager has not
/// taken yet (the main window at the start) comes as one of the program's windows, which the
/// window manager keeps over the owner it takes next, and becomes the owner's own, centred on it,
/// once the owner is on the display. The window manager keeps the box above its owner, on its
/// desktop, and brings both forward when the author goes to either.
void ShowBoxOverItsOwner(wxMessageDialog& box);

}  // namespace kx
