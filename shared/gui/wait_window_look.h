// How the window a command waits in (its progress or wait window) shows under the window manager.
#pragma once

class wxTopLevelWindow;

namespace kx {

/// Makes window, a command's wait or progress window that cannot be resized, one that the
/// window manager gives a title bar with neither a minimise nor a maximise button: the window
/// goes with the command and is never put away on its own. Called once it is made; a window
/// already shown is shown anew.
/// Window managers differ in what they read: openbox takes no notice of the buttons and
/// functions the Motif hints leave out (wx's style flags), and lets every dialog be minimised;
/// it leaves the minimise and maximise buttons off a window of the menu type (a torn-off menu,
/// which keeps its title bar and close box), so the window says it is one.
void LookAsWaitWindow(wxTopLevelWindow& window);

}  // namespace kx
