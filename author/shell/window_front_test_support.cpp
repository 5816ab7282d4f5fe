#include "shell/window_front_test_support.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include "shell/shell_gui_test_support.h"

// Xlib's macros (None, Success, ...) stay in this file.
#include <gtk/gtk.h>
#include <gdk/gdkx.h>
#include <X11/Xlib.h>

namespace kx::testing {
namespace {

/// The display's window of window's top-level window, as the program made it; 0 when it has none.
Window ClientWindowOf(wxWindow& window) {
    wxWindow* top = wxGetTopLevelParent(&window);
    GdkWindow* toolkit = top != nullptr ? gtk_widget_get_window(top->GetHandle()) : nullptr;
    return toolkit != nullptr ? gdk_x11_window_get_xid(toolkit) : 0;
}

/// The display's window of window's top-level window, as the window manager frames it: the
/// child of the screen's root that holds it; 0 when it has none (not on the screen).
Window FrameOf(Display* display, wxWindow& window) {
    Window current = ClientWindowOf(window);
    while (current != 0) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, current, &root, &parent, &children, &count) == 0) return 0;
        if (children != nullptr) XFree(children);
        if (parent == root) return current;
        current = parent;
    }
    return 0;
}

/// Whether a click at screen point at reaches window's top-level window: no other window (the
/// one it was opened over, a tooltip) stands over that point.
bool ClickReaches(Display* display, wxWindow& window, wxPoint at) {
    const Window frame = FrameOf(display, window);
    Window child = 0;
    int x = 0, y = 0;
    const Window root = DefaultRootWindow(display);
    return frame != 0 && XTranslateCoordinates(display, root, root, at.x, at.y, &x, &y, &child) && child == frame;
}

/// Asks the window manager to bring window's top-level window to the front with the keys, as
/// the author does by choosing it in the task bar (a request the window manager does not
/// refuse as it may refuse a window that asks for the keys itself).
void BringToFront(Display* display, wxWindow& window) {
    const Window client = ClientWindowOf(window);
    if (client == 0) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = client;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // from a pager or task bar, on the user's behalf
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

}  // namespace

bool BringToFrontAt(wxWindow& window, wxPoint at) {
    // A window manager may open a dialog below the window it was opened over, without the keys,
    // when it comes long after the author's last key or click (as on a loaded machine): a click
    // would reach that window. The author brings the dialog to the front first.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    bool reaches = ClickReaches(display, window, at);
    if (!reaches) {
        BringToFront(display, window);
        reaches = WaitUntil([&] { return ClickReaches(display, window, at); });
    }
    XCloseDisplay(display);
    return reaches;
}

}  // namespace kx::testing
