/*
 * Turns the mouse wheel at an X display through synthetic XTest button events and counts the wheel
 * events wx then dispatches for one window. TurnWheelAt first pumps wx events until the pointer is
 * reported at the target, then leaves the turn to TurnWheelHere. That one returns once the request
 * is flushed, so a caller has to let the event loop run before WheelsSeen can count the turn.
 */
#include "gui/wheel_test_support.h"

#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>

#include "gui/gtk_calls.h"

// Xlib's macros (None, Success, ...) stay in this file.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace kx::testing {

bool TurnWheelAt(wxPoint at, Wheel turn) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(at);
    // The program learns where the pointer is before the wheel turns there.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (wxGetMousePosition() != at && std::chrono::steady_clock::now() < until) {
        wxYield();
        wxMilliSleep(10);
    }
    wxYield();
    return TurnWheelHere(turn);
}

bool TurnWheelHere(Wheel turn) {
    auto* x = static_cast<Display*>(ToolkitXDisplay());
    if (x == nullptr) return false;
    // X reports a wheel notch as a press and release of button 4 (up) or button 5 (down).
    const unsigned wheelButton = turn == Wheel::away ? 4 : 5;
    XTestFakeButtonEvent(x, wheelButton, True, 0);
    XTestFakeButtonEvent(x, wheelButton, False, 0);
    XFlush(x);
    return true;
}

WheelsSeen::WheelsSeen(wxWindow& window) : m_window(window) { wxEvtHandler::AddFilter(this); }

WheelsSeen::~WheelsSeen() { wxEvtHandler::RemoveFilter(this); }

int WheelsSeen::FilterEvent(wxEvent& event) {
    if (event.GetEventType() == wxEVT_MOUSEWHEEL && event.GetEventObject() == &m_window) ++count;
    return Event_Skip;
}

}  // namespace kx::testing
