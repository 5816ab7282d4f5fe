// The toolkit's own part in holding windows: what reaches a window's native parts (a drop-down
// list's button and popup, an up-down control's arrows, a notebook's tabs) never passes through
// wx, so a held window's input is stopped in the toolkit itself.
#pragma once

namespace kx {

/// From now on the author's input to the program's windows (clicks, keys, wheel turns, a close
/// request from the window manager), in every part of them, goes to a window of the toolkit's
/// that takes none of it, as the toolkit's modal windows do it: all windows but those set apart
/// (SetToolkitWindowApart) and those shown modal later. They still paint. Returns what
/// LetProgramInputGo takes. Holds nest.
[[nodiscard]] void* StopProgramInput();
/// Ends what StopProgramInput started.
void LetProgramInputGo(void* stop);

/// Puts the toolkit window (a top-level one) in a group of its own, so that a modal window of
/// the rest of the program (a dialog it was shown from) leaves its input alone; returns what
/// PutToolkitWindowBack takes (null for no window).
[[nodiscard]] void* SetToolkitWindowApart(void* window);
/// Ends what SetToolkitWindowApart started; window is null when it is gone already.
void PutToolkitWindowBack(void* window, void* apart);

/// Keeps the toolkit window (a top-level one about to show) above owner, another one, as a
/// dialog is kept above the window it belongs to.
void KeepToolkitWindowAbove(void* window, void* owner);

/// Whether the toolkit window is a top-level one: not a popup (a menu, a tooltip).
[[nodiscard]] bool IsTopLevelToolkitWindow(void* window);
/// Whether the toolkit window is a top-level one that takes its input from the author itself, not
/// shown modal (a modal window stops the input of the others itself).
[[nodiscard]] bool IsPlainToolkitWindow(void* window);

}  // namespace kx
