/*
 * Counts bells over an X connection of its own: the constructor selects the XKB bell notices
 * there, and Count() drains the queued events into a running total.
 */
#include "gui/display_bells_test_support.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace kx::testing {

DisplayBells::DisplayBells() {
    int major = XkbMajorVersion, minor = XkbMinorVersion, error = 0, result = 0;
    Display* display = XkbOpenDisplay(nullptr, &eventBase_, &error, &major, &minor, &result);
    if (display == nullptr) return;
    if (!XkbSelectEvents(display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask)) {
        XCloseDisplay(display);
        return;
    }
    // The selection is only buffered until this round trip; without it, a bell another client
    // rings next could go uncounted.
    XSync(display, False);
    display_ = display;
}

DisplayBells::~DisplayBells() {
    if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

int DisplayBells::Count() {
    auto* display = static_cast<Display*>(display_);
    if (display == nullptr) return -1;
    // Events the server sent before its reply are queued once this returns.
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        // XKB events share one type code, so xkb_type tells a bell apart.
        if (event.type == eventBase_ && reinterpret_cast<const XkbAnyEvent&>(event).xkb_type == XkbBellNotify) {
            ++count_;
        }
    }
    return count_;
}

}  // namespace kx::testing
