// Controls never smaller than they need: a control given a fixed size in dialog units may need
// more room under the desktop's theme and fonts than the units give.
#pragma once

class wxWindow;

namespace kx {

/// Whether window's best size is what it needs to be read and used whole (buttons, labels, check
/// and radio buttons, choices, single-line edits, spin controls, group boxes); lists, trees,
/// multi-line edits and drawn windows take the room they are given.
[[nodiscard]] bool KeepsItsBestSize(const wxWindow& window);

/// Lets control's fixed size give way to its best size where the fixed size is smaller.
void AtLeastBestSize(wxWindow& control);

/// Raises the minimum size of every such control inside window to its best size and fits
/// window (a dialog or a panel laid out by a sizer) to its sizer again.
void FitControlsToBestSize(wxWindow& window);

}  // namespace kx
