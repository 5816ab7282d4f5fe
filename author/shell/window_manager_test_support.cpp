#include "shell/window_manager_test_support.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// Xlib's macros (None, Success, ...) stay in this file.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtk/gtk.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "gui/event_pump.h"

namespace kx::testing {
namespace {

/// The values of the display's window's property name (format 32: windows, atoms, cardinals), at
/// most limit of them, as the display has them now; none where it has no such property.
std::vector<unsigned long> PropertyValues(Display* display, Window window, const char* name, Atom type, long limit) {
    std::vector<unsigned long> values;
    const Atom property = XInternAtom(display, name, True);
    if (property == None || window == 0) return values;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, limit, False, type, &actualType, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && format == 32) {
        // Format 32 comes as longs.
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + count);
    }
    if (data != nullptr) XFree(data);
    return values;
}

/// A window manager that follows the desktop conventions announces itself on the root window.
bool HasWindowManager(Display* display) {
    return PropertyValues(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1).size() == 1;
}

}  // namespace

std::vector<unsigned long> StackedWindows() {
    std::vector<unsigned long> windows;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return windows;
    windows = PropertyValues(display, DefaultRootWindow(display), "_NET_CLIENT_LIST_STACKING", XA_WINDOW, 4096);
    XCloseDisplay(display);
    return windows;
}

unsigned long ActiveWindow() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 0;
    const std::vector<unsigned long> active =
        PropertyValues(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW, 1);
    XCloseDisplay(display);
    return active.size() == 1 ? active.front() : 0;
}

std::vector<std::string> AllowedActions(unsigned long window) {
    std::vector<std::string> actions;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return actions;
    for (const unsigned long atom : PropertyValues(display, window, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM, 256)) {
        if (char* name = XGetAtomName(display, atom)) {
            actions.emplace_back(name);
            XFree(name);
        }
    }
    XCloseDisplay(display);
    return actions;
}

MotifHints MotifHintsOf(unsigned long window) {
    MotifHints hints;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return hints;
    const std::vector<unsigned long> values = PropertyValues(display, window, "_MOTIF_WM_HINTS", AnyPropertyType, 5);
    if (values.size() >= 3) hints = {values[0], values[1], values[2]};
    XCloseDisplay(display);
    return hints;
}

unsigned long DisplayWindowOf(void* toolkitWindow) {
    GdkWindow* window = toolkitWindow != nullptr ? gtk_widget_get_window(GTK_WIDGET(toolkitWindow)) : nullptr;
    return window != nullptr ? gdk_x11_window_get_xid(window) : 0;
}

namespace {

struct FrameExtentsAnswer {
    Window window = 0;
    Atom extents = 0;
    bool answered = false;
};

GdkFilterReturn SeeFrameExtentsAnswer(GdkXEvent* xevent, GdkEvent*, gpointer data) {
    auto* wait = static_cast<FrameExtentsAnswer*>(data);
    const auto* event = static_cast<const XEvent*>(xevent);
    if (event->type == PropertyNotify && event->xproperty.window == wait->window &&
        event->xproperty.atom == wait->extents) {
        wait->answered = true;
    }
    return GDK_FILTER_CONTINUE;
}

}  // namespace

bool WaitForWindowManager() {
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    if (gdkDisplay == nullptr || !GDK_IS_X11_DISPLAY(gdkDisplay)) return false;
    Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
    // The window manager takes the requests of one connection in the order they were sent, and
    // answers a window not yet mapped that asks for its frame's extents: asked on the program's
    // own connection, the answer comes after whatever the program asked before it, and the
    // display's reports of those come to the program before the answer.
    FrameExtentsAnswer wait;
    wait.extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    const Window root = DefaultRootWindow(display);
    wait.window = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
    XSelectInput(display, wait.window, PropertyChangeMask);
    gdk_window_add_filter(nullptr, SeeFrameExtentsAnswer, &wait);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = wait.window;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
    // The limit only bounds a failure: a window manager held still answers once it goes on.
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    RunEventsUntil([&] { return wait.answered || std::chrono::steady_clock::now() >= end; });
    gdk_window_remove_filter(nullptr, SeeFrameExtentsAnswer, &wait);
    XDestroyWindow(display, wait.window);
    XFlush(display);
    return wait.answered;
}

void ActivateFromTaskBar(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    // Asked as a pager or a task bar asks (source 2), which the window manager always follows.
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = 2;
    request.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    XCloseDisplay(display);
}

namespace {

/// Sends the window manager a request about window (a client message to the root window, as
/// pagers and task bars send them).
void AskWindowManager(unsigned long window, const char* message, std::vector<long> data) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window != 0 ? window : DefaultRootWindow(display);
    request.xclient.message_type = XInternAtom(display, message, False);
    request.xclient.format = 32;
    for (std::size_t i = 0; i < data.size() && i < 5; ++i) request.xclient.data.l[i] = data[i];
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    XCloseDisplay(display);
}

/// The one value of the display's window's property name of type; nullopt where it has none.
std::optional<unsigned long> OneValue(unsigned long window, const char* name, Atom type) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return std::nullopt;
    const std::vector<unsigned long> values =
        PropertyValues(display, window != 0 ? window : DefaultRootWindow(display), name, type, 1);
    XCloseDisplay(display);
    return values.size() == 1 ? std::optional<unsigned long>(values.front()) : std::nullopt;
}

/// Whether the window manager has the state named (a _NET_WM_STATE atom) on window.
bool HasWindowState(unsigned long window, const char* name) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    const Atom wanted = XInternAtom(display, name, False);
    const std::vector<unsigned long> state = PropertyValues(display, window, "_NET_WM_STATE", XA_ATOM, 64);
    XCloseDisplay(display);
    return std::find(state.begin(), state.end(), wanted) != state.end();
}

}  // namespace

void MinimiseFromOutside(unsigned long window) { AskWindowManager(window, "WM_CHANGE_STATE", {IconicState}); }

bool Minimised(unsigned long window) { return HasWindowState(window, "_NET_WM_STATE_HIDDEN"); }

bool AsksForAttention(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    bool urgent = false;
    if (XWMHints* hints = XGetWMHints(display, window)) {
        urgent = (hints->flags & XUrgencyHint) != 0;
        XFree(hints);
    }
    XCloseDisplay(display);
    return urgent;
}

bool InAttentionState(unsigned long window) { return HasWindowState(window, "_NET_WM_STATE_DEMANDS_ATTENTION"); }

std::optional<unsigned long> DesktopOf(unsigned long window) {
    if (window == 0) return std::nullopt;
    return OneValue(window, "_NET_WM_DESKTOP", XA_CARDINAL);
}

std::optional<unsigned long> ShownDesktop() { return OneValue(0, "_NET_CURRENT_DESKTOP", XA_CARDINAL); }

void ShowDesktop(unsigned long desktop) {
    AskWindowManager(0, "_NET_CURRENT_DESKTOP", {static_cast<long>(desktop), CurrentTime});
}

void MoveToDesktop(unsigned long window, unsigned long desktop) {
    // Source 2: a pager's.
    AskWindowManager(window, "_NET_WM_DESKTOP", {static_cast<long>(desktop), 2});
}

unsigned long TransientFor(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || window == 0) {
        if (display != nullptr) XCloseDisplay(display);
        return 0;
    }
    Window owner = 0;
    const bool has = XGetTransientForHint(display, window, &owner) != 0;
    XCloseDisplay(display);
    return has ? owner : 0;
}

OtherProgramWindow::OtherProgramWindow() {
    Display* display = XOpenDisplay(nullptr);
    display_ = display;
    if (display == nullptr) return;
    const Window root = DefaultRootWindow(display);
    window_ = XCreateSimpleWindow(display, root, 40, 40, 320, 200, 0, 0, WhitePixel(display, DefaultScreen(display)));
    XStoreName(display, window_, "another program");
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(display, window_, &hints);
    XMapWindow(display, window_);
    XFlush(display);
}

OtherProgramWindow::~OtherProgramWindow() {
    auto* display = static_cast<Display*>(display_);
    if (display == nullptr) return;
    XDestroyWindow(display, window_);
    XCloseDisplay(display);
}

bool OtherProgramWindow::BringToFront() {
    auto* display = static_cast<Display*>(display_);
    if (display == nullptr) return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    const auto viewable = [&] {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display, window_, &attributes) != 0 && attributes.map_state == IsViewable;
    };
    RunEventsUntil([&] { return viewable() || std::chrono::steady_clock::now() >= end; });
    ActivateFromTaskBar(window_);
    RunEventsUntil([&] { return Active() || std::chrono::steady_clock::now() >= end; });
    return Active();
}

bool OtherProgramWindow::Active() const {
    auto* display = static_cast<Display*>(display_);
    if (display == nullptr) return false;
    return PropertyValues(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW, 1) ==
           std::vector<unsigned long>{window_};
}

ScopedWindowManager::ScopedWindowManager() {
    Display* display = XOpenDisplay(nullptr);
    // The display a GUI test runs on has its window manager already (see on_virtual_display.sh):
    // that one is used, and left running.
    if (display != nullptr && HasWindowManager(display)) {
        const char* given = std::getenv("KX_WINDOW_MANAGER_PID");
        pid_ = given != nullptr ? static_cast<pid_t>(std::atol(given)) : -1;
        own_ = false;
        running_ = true;
        XCloseDisplay(display);
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The window manager may take a while to start on a loaded machine; the limit only bounds
    // a failure.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (display != nullptr && !running_ && std::chrono::steady_clock::now() < end) {
        ::usleep(50000);
        running_ = HasWindowManager(display);
    }
    if (display != nullptr) XCloseDisplay(display);
}

void ScopedWindowManager::Hold() {
    if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void ScopedWindowManager::Resume() {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
}

ScopedWindowManager::~ScopedWindowManager() {
    Resume();
    if (pid_ <= 0 || !own_) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

}  // namespace kx::testing
