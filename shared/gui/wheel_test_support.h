// The mouse wheel turned at the virtual display, as an author turns it.
#pragma once

#include <wx/eventfilter.h>
#include <wx/gdicmn.h>

class wxWindow;

namespace kx::testing {

/// Which way the wheel turns: away from the author (the page goes up) or towards.
enum class Wheel { away, towards };

/// Rests the pointer at at (screen) without a click, then turns the wheel one notch there;
/// false when the display cannot be driven.
bool TurnWheelAt(wxPoint at, Wheel turn);
/// Turns the wheel one notch where the pointer rests now; false off an X display.
bool TurnWheelHere(Wheel turn);

/// While it lives, counts the wheel events that reach window (passing them on).
class WheelsSeen : public wxEventFilter {
public:
    explicit WheelsSeen(wxWindow& window);
    ~WheelsSeen() override;
    WheelsSeen(const WheelsSeen&) = delete;
    WheelsSeen& operator=(const WheelsSeen&) = delete;
    int FilterEvent(wxEvent& event) override;
    int count = 0;

private:
    wxWindow& m_window;
};

}  // namespace kx::testing
