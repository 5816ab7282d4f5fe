// A click at the virtual display on a control beside a shown tooltip, as an author makes it:
// the pointer rests until the tooltip shows, then moves and presses at once, before the program
// has seen the move.
#pragma once

#include <wx/gdicmn.h>

#include <string>

namespace kx::testing {

/// What happened around the click.
struct ToolTipClick {
    /// Whether the toolkit showed the tooltip text while the pointer rested.
    bool tipShown = false;
    /// Whether the tooltip stood over the target when the button went down.
    bool tipOverTarget = false;
    /// Where the button went down (screen).
    wxPoint at;
};

/// Rests the pointer at rest (screen) until the toolkit shows a tooltip with text, then moves it
/// into target (a screen rectangle) and presses and releases the left button there in one go:
/// at a point of target the tooltip covers where it covers one, else at target's middle.
ToolTipClick ClickBesideToolTip(wxPoint rest, const std::string& text, const wxRect& target);

}  // namespace kx::testing
