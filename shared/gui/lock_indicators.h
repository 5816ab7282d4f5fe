// The lock-key indicators of a status bar.
#pragma once

class wxStatusBar;

namespace kx {

/// Shows "CAP" and "NUM" in the panes capsPane and numPane of bar while Caps Lock and Num Lock
/// are on, and nothing while they are off; a pane is redrawn only when its text changes.
void ShowLockIndicators(wxStatusBar& bar, int capsPane, int numPane);

}  // namespace kx
