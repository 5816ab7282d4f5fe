#include "gui/wheel_test_support.h"

#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>

#include "gui/gtk_calls.h"

namespace kx::testing {

bool TurnWheelAt(wxPoint at, Wheel turn) {
    using DisplayOf = void* (*)();
    using FakeButton = int (*)(void*, unsigned, int, unsigned long);
    using Flush = int (*)(void*);
    const auto display = ToolkitFunction<DisplayOf>("gdk_x11_get_default_xdisplay");
    const auto button = ToolkitFunction<FakeButton>("XTestFakeButtonEvent");
    const auto flush = ToolkitFunction<Flush>("XFlush");
    if (display == nullptr || button == nullptr || flush == nullptr) return false;
    wxUIActionSimulator mouse;
    mouse.MouseMove(at);
    // The program learns where the pointer is before the wheel turns there.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (wxGetMousePosition() != at && std::chrono::steady_clock::now() < until) {
        wxYield();
        wxMilliSleep(10);
    }
    wxYield();
    void* x = display();
    const unsigned wheelButton = turn == Wheel::away ? 4 : 5;
    button(x, wheelButton, 1, 0);
    button(x, wheelButton, 0, 0);
    flush(x);
    return true;
}

WheelsSeen::WheelsSeen(wxWindow& window) : m_window(window) { wxEvtHandler::AddFilter(this); }

WheelsSeen::~WheelsSeen() { wxEvtHandler::RemoveFilter(this); }

int WheelsSeen::FilterEvent(wxEvent& event) {
    if (event.GetEventType() == wxEVT_MOUSEWHEEL && event.GetEventObject() == &m_window) ++count;
    return Event_Skip;
}

}  // namespace kx::testing
