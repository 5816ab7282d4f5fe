#include "gui/input_after_wait.h"

// Xlib's macros (None, Success, ...) stay in this file.
#include <X11/Xlib.h>
#include <X11/extensions/XI2.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "gui/gtk_calls.h"

namespace kx {
namespace {

using Clock = std::chrono::steady_clock;

/// How long a mark lasts at the most: far below the display clock's wrap (about 49 days), and
/// far above any window manager's delay.
constexpr auto kMarkLife = std::chrono::minutes(10);

// What the toolkit's event filters answer.
constexpr int FILTER_CONTINUE = 0;
constexpr int FILTER_REMOVE = 2;

/// The head of the input extension's device event (XIDeviceEvent), as far as its key or button:
/// the data of the event's cookie for a key or a button, which the toolkit has fetched before any
/// filter sees the event.
struct DeviceEventHead {
    int type;
    unsigned long serial;
    Bool sendEvent;
    Display* display;
    int extension;
    int evtype;
    Time time;
    int deviceid;
    int sourceid;
    int detail;
};

/// A key (its key code) or a button (its number) of the author's, as a press and its let-go name it.
struct Pressed {
    bool button = false;
    unsigned detail = 0;
    bool operator==(const Pressed&) const = default;
};

/// The end of a command's wait on the display's clock, and when it was taken on ours.
struct Mark {
    std::uint32_t time = 0;
    Clock::time_point taken;
};

/// Turns a message of the display into the event the program reads (Xlib's, for one kind of
/// event); false drops it.
using WireToEvent = Bool (*)(Display*, XEvent*, void*);

/// What the watch knows; set and used on the user-interface thread, but for the close requests'
/// mark, which the display's reader uses wherever it reads.
struct Watch {
    bool installed = false;
    Display* display = nullptr;
    Atom protocols = 0;
    Atom deleteWindow = 0;
    int inputExtension = -1;
    /// Keys and clicks given before it are dropped.
    std::optional<Mark> input;
    /// The keys and buttons whose press was dropped: their let-go goes with it, wherever it
    /// falls. The let-go of a press that was read is always read.
    std::vector<Pressed> droppedDown;
    /// The window manager's close requests given before it are dropped.
    std::optional<Mark> close;
    std::mutex closeLock;
    /// Xlib's own making of client messages, which the watch's goes through first.
    WireToEvent clientMessageFromWire = nullptr;
};

Watch& State() {
    static Watch watch;
    return watch;
}

/// Whether display time a comes before b, on the display's 32-bit clock that wraps round.
bool Before(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) < 0; }

/// Whether what was given at time (the display's) came before mark, which ends once something
/// given after it is read, or once it is old.
bool GivenBefore(std::optional<Mark>& mark, std::uint32_t time) {
    if (!mark) return false;
    if (Clock::now() - mark->taken > kMarkLife || !Before(time, mark->time)) {
        mark.reset();
        return false;
    }
    return true;
}

/// Whether the press or let-go of pressed, given at time (the display's), is dropped: a press
/// given before the mark, and the let-go of a press dropped. A press read after one dropped
/// (a key's repeat once the mark is past) is the author's again, and so is its let-go.
bool DropPressOrLetGo(bool press, Pressed pressed, std::uint32_t time) {
    Watch& watch = State();
    const auto dropped = std::find(watch.droppedDown.begin(), watch.droppedDown.end(), pressed);
    if (!press) {
        if (dropped == watch.droppedDown.end()) return false;
        watch.droppedDown.erase(dropped);
        return true;
    }
    if (!GivenBefore(watch.input, time)) {
        if (dropped != watch.droppedDown.end()) watch.droppedDown.erase(dropped);
        return false;
    }
    if (dropped == watch.droppedDown.end()) watch.droppedDown.push_back(pressed);
    return true;
}

/// The toolkit's filter of every event the display sends the program, before the toolkit makes
/// its own event of it: drops the keys and clicks given before the mark, each press with its
/// let-go, so that no part of the program takes a key or a button as down that is not.
int DropGivenDuringWait(void* xevent, void*, void*) {
    Watch& watch = State();
    if (!watch.input && watch.droppedDown.empty()) return FILTER_CONTINUE;
    const auto* event = static_cast<const XEvent*>(xevent);
    bool drop = false;
    switch (event->type) {
    case KeyPress:
    case KeyRelease:
        drop = DropPressOrLetGo(event->type == KeyPress, {false, event->xkey.keycode},
                                static_cast<std::uint32_t>(event->xkey.time));
        break;
    case ButtonPress:
    case ButtonRelease:
        drop = DropPressOrLetGo(event->type == ButtonPress, {true, event->xbutton.button},
                                static_cast<std::uint32_t>(event->xbutton.time));
        break;
    case GenericEvent: {
        const XGenericEventCookie& cookie = event->xcookie;
        if (cookie.extension != watch.inputExtension || cookie.data == nullptr) break;
        const bool key = cookie.evtype == XI_KeyPress || cookie.evtype == XI_KeyRelease;
        const bool button = cookie.evtype == XI_ButtonPress || cookie.evtype == XI_ButtonRelease;
        if (!key && !button) break;
        const auto* device = static_cast<const DeviceEventHead*>(cookie.data);
        drop = DropPressOrLetGo(cookie.evtype == XI_KeyPress || cookie.evtype == XI_ButtonPress,
                                {button, static_cast<unsigned>(device->detail)},
                                static_cast<std::uint32_t>(device->time));
        break;
    }
    default:
        break;
    }
    return drop ? FILTER_REMOVE : FILTER_CONTINUE;
}

/// Whether event is the window manager's request to close a window given before the close
/// requests' mark.
bool IsCloseGivenBefore(const XEvent& event) {
    Watch& watch = State();
    const XClientMessageEvent& message = event.xclient;
    if (event.type != ClientMessage || message.message_type != watch.protocols || message.format != 32 ||
        static_cast<Atom>(message.data.l[0]) != watch.deleteWindow) {
        return false;
    }
    // No time (CurrentTime) says nothing of when it was given: it is taken.
    const auto time = static_cast<std::uint32_t>(message.data.l[1]);
    if (time == CurrentTime) return false;
    const std::lock_guard lock(watch.closeLock);
    return GivenBefore(watch.close, time);
}

/// Xlib's making of a client message as it reads it from the display, which drops a close
/// request given before the mark. The toolkit's filters come too late for one: the toolkit's
/// own first filter makes its close event of it. Runs inside Xlib, so it calls none of it.
Bool ClientMessageFromWire(Display* display, XEvent* event, void* wire) {
    if (State().clientMessageFromWire(display, event, wire) == False) return False;
    return IsCloseGivenBefore(*event) ? False : True;
}

/// For Xlib's search of the events it has read but the program has not.
Bool IsCloseGivenBeforeMark(Display*, XEvent* event, XPointer) { return IsCloseGivenBefore(*event) ? True : False; }

}  // namespace

bool WatchInputAfterWaits() {
    Watch& watch = State();
    if (watch.installed) return true;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using QueryExtension = Bool (*)(Display*, const char*, int*, int*, int*);
    using Filter = int (*)(void*, void*, void*);
    using AddFilter = void (*)(void*, Filter, void*);
    using SetWireToEvent = WireToEvent (*)(Display*, int, WireToEvent);
    using Lock = void (*)(Display*);
    const auto internAtom = ToolkitFunction<InternAtom>("XInternAtom");
    const auto queryExtension = ToolkitFunction<QueryExtension>("XQueryExtension");
    const auto addFilter = ToolkitFunction<AddFilter>("gdk_window_add_filter");
    const auto setWireToEvent = ToolkitFunction<SetWireToEvent>("XESetWireToEvent");
    const auto lock = ToolkitFunction<Lock>("XLockDisplay");
    const auto unlock = ToolkitFunction<Lock>("XUnlockDisplay");
    auto* display = static_cast<Display*>(ToolkitXDisplay());
    if (display == nullptr || internAtom == nullptr || queryExtension == nullptr || addFilter == nullptr ||
        setWireToEvent == nullptr || lock == nullptr || unlock == nullptr) {
        return false;
    }
    watch.display = display;
    watch.protocols = internAtom(display, "WM_PROTOCOLS", False);
    watch.deleteWindow = internAtom(display, "WM_DELETE_WINDOW", False);
    int firstEvent = 0;
    int firstError = 0;
    if (queryExtension(display, "XInputExtension", &watch.inputExtension, &firstEvent, &firstError) == False) {
        watch.inputExtension = -1;
    }
    // A filter of all windows (none named) sees every event of the display.
    addFilter(nullptr, &DropGivenDuringWait, nullptr);
    lock(display);
    watch.clientMessageFromWire = setWireToEvent(display, ClientMessage, &ClientMessageFromWire);
    unlock(display);
    watch.installed = true;
    return true;
}

bool DropInputGivenUntilNow(void* window) {
    Watch& watch = State();
    if (!watch.installed) return false;
    std::uint32_t now = 0;
    if (!ToolkitDisplayTimeNow(window, now)) return false;
    const Mark mark{now, Clock::now()};
    watch.input = mark;
    {
        const std::lock_guard lock(watch.closeLock);
        watch.close = mark;
    }
    // The close requests read while the display was asked are waiting for the program already.
    using CheckIfEvent = Bool (*)(Display*, XEvent*, Bool (*)(Display*, XEvent*, XPointer), XPointer);
    static const auto checkIfEvent = ToolkitFunction<CheckIfEvent>("XCheckIfEvent");
    XEvent dropped{};
    while (checkIfEvent != nullptr && checkIfEvent(watch.display, &dropped, &IsCloseGivenBeforeMark, nullptr) != False) {
    }
    return true;
}

}  // namespace kx
