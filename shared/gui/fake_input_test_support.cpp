#include "gui/fake_input_test_support.h"

#include <wx/window.h>

// Xlib's macros (None, Success, ...) stay in this file.
#include <X11/Xlib.h>

#include "gui/gtk_calls.h"

namespace kx::testing {

bool FakeClickAt(wxPoint at) {
    using FakeMotion = int (*)(void*, int, int, int, unsigned long);
    using FakeButton = int (*)(void*, unsigned, int, unsigned long);
    using Flush = int (*)(void*);
    const auto motion = ToolkitFunction<FakeMotion>("XTestFakeMotionEvent");
    const auto button = ToolkitFunction<FakeButton>("XTestFakeButtonEvent");
    const auto flush = ToolkitFunction<Flush>("XFlush");
    void* x = ToolkitXDisplay();
    if (x == nullptr || motion == nullptr || button == nullptr || flush == nullptr) return false;
    motion(x, -1, at.x, at.y, 0);
    button(x, 1, 1, 0);
    button(x, 1, 0, 0);
    flush(x);
    return true;
}

void SyncWithDisplay() {
    using Sync = int (*)(void*, int);
    const auto sync = ToolkitFunction<Sync>("XSync");
    if (void* display = ToolkitXDisplay(); display != nullptr && sync != nullptr) sync(display, 0);
}

bool FakePointerTo(wxPoint at) {
    using FakeMotion = int (*)(void*, int, int, int, unsigned long);
    using Flush = int (*)(void*);
    const auto motion = ToolkitFunction<FakeMotion>("XTestFakeMotionEvent");
    const auto flush = ToolkitFunction<Flush>("XFlush");
    void* x = ToolkitXDisplay();
    if (x == nullptr || motion == nullptr || flush == nullptr) return false;
    motion(x, -1, at.x, at.y, 0);
    flush(x);
    return true;
}

namespace {

/// The display's key faking, looked up once per use; Ready is false where the display or the
/// test extension is missing.
struct DisplayKeys {
    using FakeKey = int (*)(void*, unsigned, int, unsigned long);
    using KeyCode = unsigned char (*)(void*, unsigned long);
    using Flush = int (*)(void*);
    FakeKey fake = ToolkitFunction<FakeKey>("XTestFakeKeyEvent");
    KeyCode keyCode = ToolkitFunction<KeyCode>("XKeysymToKeycode");
    Flush flush = ToolkitFunction<Flush>("XFlush");
    void* x = ToolkitXDisplay();

    [[nodiscard]] bool Ready() const {
        return x != nullptr && fake != nullptr && keyCode != nullptr && flush != nullptr;
    }
    /// Presses (down) or lets go of the key of keysym key.
    void Send(unsigned long key, bool down) const { fake(x, keyCode(x, key), down ? 1 : 0, 0); }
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
    display.flush(display.x);
    return true;
}

namespace {

/// Sends a press of key (down) or its release to the display.
bool FakeKeyEvent(unsigned long key, bool down) {
    const DisplayKeys display;
    if (!display.Ready()) return false;
    display.Send(key, down);
    display.flush(display.x);
    return true;
}

using RepeatRate = int (*)(void*, unsigned, unsigned*, unsigned*);
using SetRepeatRate = int (*)(void*, unsigned, unsigned, unsigned);
constexpr unsigned CORE_KEYBOARD = 0x100;  // XkbUseCoreKbd

}  // namespace

bool FakeKeyHeld(unsigned long key) { return FakeKeyEvent(key, true); }

bool FakeKeyLetGo(unsigned long key) { return FakeKeyEvent(key, false); }

FastKeyRepeat::FastKeyRepeat(unsigned delay, unsigned interval) {
    const auto rate = ToolkitFunction<RepeatRate>("XkbGetAutoRepeatRate");
    const auto setRate = ToolkitFunction<SetRepeatRate>("XkbSetAutoRepeatRate");
    void* x = ToolkitXDisplay();
    if (x == nullptr || rate == nullptr || setRate == nullptr || rate(x, CORE_KEYBOARD, &delay_, &interval_) == 0) return;
    set_ = setRate(x, CORE_KEYBOARD, delay, interval) != 0;
    using Flush = int (*)(void*);
    const auto flush = ToolkitFunction<Flush>("XFlush");
    if (flush != nullptr) flush(x);
}

FastKeyRepeat::~FastKeyRepeat() {
    const auto setRate = ToolkitFunction<SetRepeatRate>("XkbSetAutoRepeatRate");
    using Flush = int (*)(void*);
    const auto flush = ToolkitFunction<Flush>("XFlush");
    void* x = ToolkitXDisplay();
    if (!set_ || x == nullptr || setRate == nullptr || flush == nullptr) return;
    setRate(x, CORE_KEYBOARD, delay_, interval_);
    flush(x);
}

namespace {

/// The display's window of a top-level window; 0 when it has none.
Window DisplayWindowOf(const wxWindow& topLevel) {
    using WindowOf = void* (*)(void*);
    using XidOf = unsigned long (*)(void*);
    const auto windowOf = ToolkitFunction<WindowOf>("gtk_widget_get_window");
    const auto xidOf = ToolkitFunction<XidOf>("gdk_x11_window_get_xid");
    void* gdkWindow = windowOf != nullptr && topLevel.GetHandle() != nullptr ? windowOf(topLevel.GetHandle()) : nullptr;
    return gdkWindow != nullptr && xidOf != nullptr ? xidOf(gdkWindow) : 0;
}

using SendEvent = int (*)(::Display*, Window, int, long, XEvent*);
using Flush = int (*)(::Display*);

}  // namespace

void FakeTypist::Notify() {
    if (Done()) {
        Stop();
        return;
    }
    const char c = text_[next_++];
    FakeKeys({c == '\n' ? KEY_RETURN : static_cast<unsigned long>(static_cast<unsigned char>(c))});
}

bool FakeKeyWithoutTime(const wxWindow& topLevel, unsigned long key) {
    using RootOf = Window (*)(::Display*);
    const auto sendEvent = ToolkitFunction<SendEvent>("XSendEvent");
    const auto flush = ToolkitFunction<Flush>("XFlush");
    const auto rootOf = ToolkitFunction<RootOf>("XDefaultRootWindow");
    const DisplayKeys keys;
    auto* x = static_cast<::Display*>(ToolkitXDisplay());
    const Window window = DisplayWindowOf(topLevel);
    if (!keys.Ready() || x == nullptr || window == 0 || sendEvent == nullptr || flush == nullptr || rootOf == nullptr) {
        return false;
    }
    XEvent event{};
    event.xkey.display = x;
    event.xkey.window = window;
    event.xkey.root = rootOf(x);
    event.xkey.time = CurrentTime;
    event.xkey.keycode = keys.keyCode(x, key);
    event.xkey.same_screen = True;
    bool sent = true;
    for (const int type : {KeyPress, KeyRelease}) {
        event.xkey.type = type;
        // No mask: the event goes to the program that made the window.
        sent = sendEvent(x, window, False, NoEventMask, &event) != 0 && sent;
    }
    flush(x);
    return sent;
}

bool FakeCloseRequest(const wxWindow& topLevel, unsigned long time) {
    using InternAtom = Atom (*)(::Display*, const char*, int);
    const auto internAtom = ToolkitFunction<InternAtom>("XInternAtom");
    const auto sendEvent = ToolkitFunction<SendEvent>("XSendEvent");
    const auto flush = ToolkitFunction<Flush>("XFlush");
    auto* x = static_cast<::Display*>(ToolkitXDisplay());
    const Window window = DisplayWindowOf(topLevel);
    if (x == nullptr || window == 0 || internAtom == nullptr || sendEvent == nullptr || flush == nullptr) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = internAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(internAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = static_cast<long>(time);
    const bool sent = sendEvent(x, event.xclient.window, False, NoEventMask, &event) != 0;
    flush(x);
    return sent;
}

}  // namespace kx::testing
