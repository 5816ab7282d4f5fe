// A question of the program that comes while the author cannot see its window asks for the
// author's attention the way the desktop shows it (a task bar's blinking button).
#pragma once

namespace kx {

/// From now on, for the program's life, a question of the program (a message box, or a dialog
/// marked as one) that comes on the screen while the window it stands over is minimised or on
/// another desktop than the one shown, or while it stands as the window manager minimises that
/// window, moves it to another desktop or shows another desktop, sets the urgency hint of that
/// window's main window and of the question itself (the window manager shows it as the attention
/// state); both hints go as soon as the author comes back to either window, or the question goes. Once for the program:
/// later calls do nothing.
void AskForAttentionWhileAway();

}  // namespace kx
