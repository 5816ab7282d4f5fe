#include "gui/fake_input_test_support.h"

#include <wx/window.h>

#include <chrono>
#include <thread>

#include "gui/gtk_calls.h"

// Xlib's macros (None, Success, ...) stay in this file.
#include <gtk/gtk.h>
#include <gdk/gdkx.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace kx::testing {

namespace {

/// The X display the program's windows are on; null off X.
Display* X() { return static_cast<Display*>(ToolkitXDisplay()); }

/// Returns once the display has let go of button (1 to 5; any other at once): it has routed the
/// whole click to the windows under the pointer. A window manager that looks at each click on a
/// window first holds the pointer until it passes the click on; a loaded one holds it a while.
/// Meanwhile the display keeps what the pointer is sent, and routes the click it holds to where
/// the pointer was sent last: a click given at once elsewhere would take the one held there.
/// Only the window manager lets go, never the program, which may be busy; the bound only ends a
/// failure.
void UntilButtonLetGo(Display* x, unsigned button) {
    constexpr unsigned kLastWithAMask = 5;
    if (button == 0 || button > kLastWithAMask) return;
    const unsigned down = Button1Mask << (button - 1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        Window root = 0;
        Window child = 0;
        int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
        unsigned state = 0;
        const Bool read = XQueryPointer(x, DefaultRootWindow(x), &root, &child, &rootX, &rootY, &windowX, &windowY, &state);
        if (read == False || (state & down) == 0) return;
        // The window manager gets the processor meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

bool FakeClickAt(wxPoint at, unsigned button) {
    Display* x = X();
    if (x == nullptr) return false;
    XTestFakeMotionEvent(x, -1, at.x, at.y, 0);
    XTestFakeButtonEvent(x, button, True, 0);
    XTestFakeButtonEvent(x, button, False, 0);
    XFlush(x);
    UntilButtonLetGo(x, button);
    return true;
}

void SyncWithDisplay() {
    if (Display* display = X()) XSync(display, False);
}

bool FakePointerTo(wxPoint at) {
    Display* x = X();
    if (x == nullptr) return false;
    XTestFakeMotionEvent(x, -1, at.x, at.y, 0);
    XFlush(x);
    return true;
}

namespace {

/// The display's key faking; Ready is false off an X display.
struct DisplayKeys {
    Display* x = X();

    [[nodiscard]] bool Ready() const { return x != nullptr; }
    /// Presses (down) or lets go of the key of keysym key.
    void Send(unsigned long key, bool down) const { XTestFakeKeyEvent(x, XKeysymToKeycode(x, key), down, 0); }
};

}  // namespace

bool FakeKeys(const std::vector<unsigned long>& keys, bool altDown) {
    const DisplayKeys display;
    if (!display.Ready()) return false;
    constexpr unsigned long ALT_L = 0xffe9;
    if (altDown) display.Send(ALT_L, true);
    for (const unsigned long key : keys) {
        display.Send(key, true);
        display.Send(key, false);
    }
    if (altDown) display.Send(ALT_L, false);
    XFlush(display.x);
    return true;
}

namespace {

/// Sends a press of key (down) or its release to the display.
bool FakeKeyEvent(unsigned long key, bool down) {
    const DisplayKeys display;
    if (!display.Ready()) return false;
    display.Send(key, down);
    XFlush(display.x);
    return true;
}

}  // namespace

bool FakeKeyHeld(unsigned long key) { return FakeKeyEvent(key, true); }

bool FakeKeyLetGo(unsigned long key) { return FakeKeyEvent(key, false); }

FastKeyRepeat::FastKeyRepeat(unsigned delay, unsigned interval) {
    Display* x = X();
    if (x == nullptr || XkbGetAutoRepeatRate(x, XkbUseCoreKbd, &delay_, &interval_) == False) return;
    set_ = XkbSetAutoRepeatRate(x, XkbUseCoreKbd, delay, interval) != False;
    XFlush(x);
}

FastKeyRepeat::~FastKeyRepeat() {
    Display* x = X();
    if (!set_ || x == nullptr) return;
    XkbSetAutoRepeatRate(x, XkbUseCoreKbd, delay_, interval_);
    XFlush(x);
}

namespace {

/// The display's window of a top-level window; 0 when it has none.
Window DisplayWindowOf(const wxWindow& topLevel) {
    GdkWindow* gdkWindow = topLevel.GetHandle() != nullptr ? gtk_widget_get_window(topLevel.GetHandle()) : nullptr;
    return gdkWindow != nullptr ? gdk_x11_window_get_xid(gdkWindow) : 0;
}

}  // namespace

void FakeTypist::Notify() {
    if (Done()) {
        Stop();
        return;
    }
    const char c = text_[next_++];
    FakeKeys({c == '\n' ? KEY_RETURN : static_cast<unsigned long>(static_cast<unsigned char>(c))});
}

TypeAhead::TypeAhead(std::vector<unsigned long> keys, unsigned interval)
    : typist_([this, keys = std::move(keys), interval] {
          // The display sleeps this connection for each key's delay before it types the key; the
          // program's own connection goes on meanwhile.
          Display* x = XOpenDisplay(nullptr);
          if (x == nullptr) return;
          bool first = true;
          bool whole = true;
          for (const unsigned long key : keys) {
              const KeyCode code = XKeysymToKeycode(x, key);
              // A key the keyboard has not got is not typed: the typing is not done.
              if (code == 0) {
                  whole = false;
                  continue;
              }
              XTestFakeKeyEvent(x, code, True, first ? 0 : interval);
              XTestFakeKeyEvent(x, code, False, 0);
              first = false;
          }
          XSync(x, False);
          XCloseDisplay(x);
          done_ = whole;
      }) {}

TypeAhead::~TypeAhead() { typist_.join(); }

bool FakeKeyWithoutTime(const wxWindow& topLevel, unsigned long key) {
    Display* x = X();
    const Window window = DisplayWindowOf(topLevel);
    if (x == nullptr || window == 0) return false;
    XEvent event{};
    event.xkey.display = x;
    event.xkey.window = window;
    event.xkey.root = XDefaultRootWindow(x);
    event.xkey.time = CurrentTime;
    event.xkey.keycode = XKeysymToKeycode(x, key);
    event.xkey.same_screen = True;
    bool sent = true;
    for (const int type : {KeyPress, KeyRelease}) {
        event.xkey.type = type;
        // No mask: the event goes to the program that made the window.
        sent = XSendEvent(x, window, False, NoEventMask, &event) != 0 && sent;
    }
    XFlush(x);
    return sent;
}

bool FakeCloseRequest(const wxWindow& topLevel, unsigned long time) {
    Display* x = X();
    const Window window = DisplayWindowOf(topLevel);
    if (x == nullptr || window == 0) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = static_cast<long>(time);
    const bool sent = XSendEvent(x, event.xclient.window, False, NoEventMask, &event) != 0;
    XFlush(x);
    return sent;
}

}  // namespace kx::testing
