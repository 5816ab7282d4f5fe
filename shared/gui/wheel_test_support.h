// The mouse wheel turned at the virtual display, as an author turns it.
#pragma once

#include <wx/gdicmn.h>

namespace kx::testing {

/// Which way the wheel turns: away from the author (the page goes up) or towards.
enum class Wheel { away, towards };

/// Rests the pointer at at (screen) without a click, then turns the wheel one notch there;
/// false when the display cannot be driven.
bool TurnWheelAt(wxPoint at, Wheel turn);

}  // namespace kx::testing
