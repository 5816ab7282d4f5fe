/*
 * Finds, measures, reads and clicks windows over the X connection that the constructor opens and
 * the destructor closes. The id found by title is what the position, size and pixel readings take.
 * A click takes screen coordinates, so a point inside a window needs that window's origin added
 * first. Without a connection the readings give zero, empty or -1, and a click gives false.
 */
#include "shell/screen_observer_test_support.h"

// Xlib's macros (None, Success, ...) stay in this file.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace kx::testing {
namespace {

Display* X(void* display) { return static_cast<Display*>(display); }

/// The UTF-8 title of window; empty when it has none.
std::string TitleOf(Display* display, Window window) {
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // The length 1024 counts 32-bit units, so at most 4096 bytes of a title are read.
    if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr && format == 8) {
        title.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) XFree(data);
    return title;
}

}  // namespace

ScreenObserver::ScreenObserver() : m_display(XOpenDisplay(nullptr)) {}

ScreenObserver::~ScreenObserver() {
    if (m_display != nullptr) XCloseDisplay(X(m_display));
}

unsigned long ScreenObserver::ShownWindowTitled(const std::string& title) {
    Display* display = X(m_display);
    if (display == nullptr) return 0;
    // True asks for an existing atom only: None means that no client has ever named this property,
    // so no list can be there.
    const Atom clients = XInternAtom(display, "_NET_CLIENT_LIST", True);
    if (clients == None) return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long found = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display), clients, 0, 4096, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
        // Xlib returns format 32 items as longs, 8 bytes each on 64-bit Linux, so a 32-bit element
        // type would misread the list.
        const auto* windows = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count && found == 0; ++i) {
            XWindowAttributes attributes{};
            // A listed window may be unmapped, so the title alone does not settle it; the first
            // viewable match ends the loop.
            if (TitleOf(display, windows[i]) == title && XGetWindowAttributes(display, windows[i], &attributes) != 0 &&
                attributes.map_state == IsViewable) {
                found = windows[i];
            }
        }
    }
    if (data != nullptr) XFree(data);
    return found;
}

wxPoint ScreenObserver::OriginOf(unsigned long window) {
    Display* display = X(m_display);
    int x = 0, y = 0;
    Window child = 0;
    if (display != nullptr) XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y};
}

wxSize ScreenObserver::SizeOf(unsigned long window) {
    Display* display = X(m_display);
    XWindowAttributes attributes{};
    if (display == nullptr || XGetWindowAttributes(display, window, &attributes) == 0) return {};
    return {attributes.width, attributes.height};
}

int ScreenObserver::DarkPixelsIn(unsigned long window, const wxRect& rect) {
    Display* display = X(m_display);
    if (display == nullptr || rect.IsEmpty()) return -1;
    XImage* image = XGetImage(display, window, rect.x, rect.y, static_cast<unsigned>(rect.width),
                              static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
    if (image == nullptr) return -1;
    // Moves the mask's lowest bit to bit 0 and scales the field to 0 to 255: under mask 0xF800 a
    // field of 16 becomes 16 * 255 / 31 = 131.
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        if (mask == 0) return 0UL;
        while ((mask & 1) == 0) {
            mask >>= 1;
            pixel >>= 1;
        }
        return (pixel & mask) * 255 / mask;
    };
    int dark = 0;
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const unsigned long sum = channel(pixel, image->red_mask) + channel(pixel, image->green_mask) +
                                      channel(pixel, image->blue_mask);
            // Dark means a channel average below 100: (90, 100, 100) sums to 290 and counts, and
            // so does pure red with 255.
            if (sum < 3 * 100) ++dark;
        }
    }
    XDestroyImage(image);
    return dark;
}

bool ScreenObserver::ClickAt(wxPoint at) {
    Display* display = X(m_display);
    if (display == nullptr) return false;
    XTestFakeMotionEvent(display, -1, at.x, at.y, 0);
    XSync(display, False);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    // Sends the buffered press and release and waits until the server has processed them; the
    // result does not tell whether a window reacted.
    XSync(display, False);
    return true;
}

}  // namespace kx::testing
