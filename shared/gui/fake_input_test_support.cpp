#include "gui/fake_input_test_support.h"

#include <wx/window.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <thread>

#include "gui/gtk_calls.h"

// Xlib's macros (None, Success, ...) stay in this file.
#include <gtk/gtk.h>
#include <gdk/gdkx.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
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

namespace {

/// The title of the display's window w (the window manager's name for it); empty for none.
std::string TitleOf(Display* x, Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(x, "_NET_WM_NAME", False);
    if (XGetWindowProperty(x, w, name, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after, &data) != Success ||
        data == nullptr) {
        return {};
    }
    std::string title(reinterpret_cast<const char*>(data), count);
    XFree(data);
    return title;
}

/// Whether the display gives the keys to the top-level window of when, or a window inside it
/// (the toolkit's focus child).
bool KeysIn(Display* x, const TypeWhen& when) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    for (Window w = focus; w != 0 && w != PointerRoot;) {
        if (w == when.window || (!when.title.empty() && TitleOf(x, w) == when.title)) return true;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(x, w, &root, &parent, &children, &count) == 0) return false;
        if (children != nullptr) XFree(children);
        if (w == root) return false;
        w = parent;
    }
    return false;
}

}  // namespace

FluentTypist::FluentTypist(std::vector<unsigned long> keys, unsigned interval, TypeWhen when)
    : typist_([this, keys = std::move(keys), interval, when = std::move(when)] {
          Display* x = XOpenDisplay(nullptr);
          if (x == nullptr) return;
          const unsigned waitMs = when.waitMs;
          if (when.window != 0 || !when.title.empty()) {
              const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
              while (!KeysIn(x, when)) {
                  if (std::chrono::steady_clock::now() > end) {
                      XCloseDisplay(x);
                      return;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          }
          const KeyCode shift = XKeysymToKeycode(x, XK_Shift_L);
          const KeyCode control = XKeysymToKeycode(x, XK_Control_L);
          const KeyCode alt = XKeysymToKeycode(x, XK_Alt_L);
          bool whole = shift != 0 && control != 0 && alt != 0;
          const unsigned half = interval / 2;
          KeyCode down = 0;  // the key typed last, still down
          std::vector<KeyCode> held;  // the modifiers down, in the order they went down
          for (const unsigned long typed : keys) {
              const unsigned long key = typed & ~(WITH_CONTROL | WITH_ALT);
              const KeyCode code = XKeysymToKeycode(x, key);
              if (code == 0) {
                  whole = false;
                  continue;
              }
              // The symbol on the key's first level is typed as it is; any other with Shift.
              std::vector<KeyCode> wanted;
              if ((typed & WITH_CONTROL) != 0) wanted.push_back(control);
              if ((typed & WITH_ALT) != 0) wanted.push_back(alt);
              if (XkbKeycodeToKeysym(x, code, 0, 0) != key) wanted.push_back(shift);
              std::vector<KeyCode> goingDown, goingUp;
              for (const KeyCode modifier : wanted) {
                  if (std::find(held.begin(), held.end(), modifier) == held.end()) goingDown.push_back(modifier);
              }
              for (const KeyCode modifier : held) {
                  if (std::find(wanted.begin(), wanted.end(), modifier) == wanted.end()) goingUp.push_back(modifier);
              }
              if (down == 0) {
                  // The first key, waitMs on, after the modifiers it is typed with.
                  for (std::size_t i = 0; i < goingDown.size(); ++i) {
                      XTestFakeKeyEvent(x, goingDown[i], True, i == 0 ? waitMs : 0);
                  }
                  XTestFakeKeyEvent(x, code, True, goingDown.empty() ? waitMs : half);
              } else {
                  // Half-way to the key, a modifier newly wanted goes down while the key before is
                  // still down, or the key before goes up and then the modifiers no longer wanted.
                  if (!goingDown.empty()) {
                      for (std::size_t i = 0; i < goingDown.size(); ++i) {
                          XTestFakeKeyEvent(x, goingDown[i], True, i == 0 ? half : 0);
                      }
                      XTestFakeKeyEvent(x, down, False, 0);
                  } else {
                      XTestFakeKeyEvent(x, down, False, half);
                  }
                  for (const KeyCode modifier : goingUp) XTestFakeKeyEvent(x, modifier, False, 0);
                  XTestFakeKeyEvent(x, code, True, interval - half);
              }
              held = wanted;
              down = code;
          }
          if (down != 0) XTestFakeKeyEvent(x, down, False, half);
          for (const KeyCode modifier : held) XTestFakeKeyEvent(x, modifier, False, 0);
          XSync(x, False);
          XCloseDisplay(x);
          done_ = whole;
      }) {}

FluentTypist::~FluentTypist() { typist_.join(); }

unsigned long DisplayWindowIdOf(const wxWindow& topLevel) { return DisplayWindowOf(topLevel); }

std::vector<unsigned long> KeySymbolsOf(const std::string& text) {
    std::vector<unsigned long> keys;
    for (const char c : text) keys.push_back(c == '\n' ? KEY_RETURN : static_cast<unsigned long>(static_cast<unsigned char>(c)));
    return keys;
}

ScopedDeadKeys::ScopedDeadKeys() {
    Display* x = X();
    if (x == nullptr) return;
    int first = 0, last = 0;
    XDisplayKeycodes(x, &first, &last);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(x, static_cast<KeyCode>(first), last - first + 1, &perCode);
    if (map == nullptr) return;
    // Two key codes without any symbol, from the top (below the keys a keyboard has).
    for (int code = last; code >= first && codes_.size() < 2; --code) {
        const KeySym* symbols = map + static_cast<std::ptrdiff_t>(code - first) * perCode;
        if (std::all_of(symbols, symbols + perCode, [](KeySym s) { return s == NoSymbol; })) {
            codes_.push_back(static_cast<unsigned>(code));
        }
    }
    XFree(map);
    if (codes_.size() != 2) return;
    for (std::size_t i = 0; i < 2; ++i) {
        KeySym dead = i == 0 ? KEY_DEAD_ACUTE : KEY_DEAD_DIAERESIS;
        XChangeKeyboardMapping(x, static_cast<int>(codes_[i]), 1, &dead, 1);
    }
    XSync(x, False);
}

ScopedDeadKeys::~ScopedDeadKeys() {
    Display* x = X();
    if (x == nullptr) return;
    for (const unsigned code : codes_) {
        KeySym none = NoSymbol;
        XChangeKeyboardMapping(x, static_cast<int>(code), 1, &none, 1);
    }
    XSync(x, False);
}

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
