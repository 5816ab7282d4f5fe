#include "gui/input_after_wait.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "gui/gtk_calls.h"
#include "gui/typed_ahead_keys.h"

// Xlib's macros (None, Success, ...) stay in this file.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XInput2.h>
// Xlib's own hook of the making of events as it reads them (XESetWireToEvent); its min and max
// macros would stand in for std::min and std::max.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace kx {
namespace {

using Clock = std::chrono::steady_clock;

/// How long a mark lasts at the most: far below the display clock's wrap (about 49 days), and
/// far above any window manager's delay.
constexpr auto kMarkLife = std::chrono::minutes(10);

/// A key's press or let-go kept during a command's wait: the event as the display sent it, with
/// the data of a device event.
class KeptKey {
public:
    explicit KeptKey(const XEvent& read);
    /// The display's window the key was given to.
    [[nodiscard]] Window GivenTo() const;
    /// Gives the key to window instead.
    void GiveTo(Window window);
    /// A repeat kept stands for a press of its own.
    void MakePress();
    /// The event as read, its data (if any) the key's own, until the key changes.
    [[nodiscard]] XEvent Whole();

private:
    XEvent m_event;
    /// The input extension's device event: the data of the event's cookie for a key or a
    /// button, which the toolkit has fetched before any filter sees the event.
    XIDeviceEvent m_device{};
    std::vector<unsigned char> m_buttons, m_valuators;
    std::vector<double> m_values;
};

/// The end of a command's wait on the display's clock, and when it was taken on ours.
struct Mark {
    std::uint32_t time = 0;
    Clock::time_point taken;
};

/// Turns a message of the display into the event the program reads (Xlib's, for one kind of
/// event); false drops it.
using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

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
    /// The buttons whose press was dropped: their let-go goes with it, wherever it falls. The
    /// let-go of a press that was read is always read.
    std::vector<unsigned> droppedDown;
    /// Where the keys given during a command's wait go (see KeepKeysDuringWaits); null keeps none.
    KeptKeyWindow keptKeyWindow = nullptr;
    /// The key code of Escape, which the window a command waits in takes as its cancel.
    unsigned escapeKey = 0;
    /// The keys kept during the wait, each addressed to the window it goes to.
    CTypedAheadKeys<KeptKey> kept;
    /// The windows the last wait was in, each with the window their keys given during the wait
    /// but read after it go to (they go with the wait).
    std::vector<std::pair<Window, Window>> waitedIn;
    /// Windows that went off the screen with the keys, each with the window the keys went to;
    /// the last few only (a key comes at once after its window went, if at all).
    std::vector<std::pair<Window, Window>> closedWithKeys;
    /// The message boxes on the screen, each with the display's time it came at, in their
    /// order: the keys given before the last one's time are dropped.
    std::vector<std::pair<void*, std::uint32_t>> boxes;
    /// The keys whose press was dropped for a box: their repeats and let-go go with it.
    std::vector<unsigned> droppedForBox;
    /// The display's times of the presses of a button on the program's windows that the
    /// display has seen (their raw events came) but the program has not read yet, oldest first.
    std::vector<std::uint32_t> pressesOnTheirWay;
    /// The keys given after the first press on its way, until the presses before it are read.
    CTypedAheadKeys<KeptKey> afterPress;
    /// The toolkit's timer that gives those keys on at the bound.
    unsigned pressBound = 0;
    /// The window that looks at the author's answer (see KeepKeysGivenTo), and the display's time
    /// its hold began at.
    Window answeredIn = None;
    std::uint32_t answeredAt = 0;
    /// The keys given to that window since.
    CTypedAheadKeys<KeptKey> afterAnswer;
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
bool Before(std::uint32_t a, std::uint32_t b) { return DisplayTimeBefore(a, b); }

/// Whether what was given at time (the display's) came before mark, which ends once something
/// given after it is read, or once it is old. What carries no time (CurrentTime: sent by an
/// on-screen keyboard, an input method that forwards keys, a tool) says nothing of when it was
/// given: it is taken, and the mark stays.
bool GivenBefore(std::optional<Mark>& mark, std::uint32_t time) {
    if (!mark || time == CurrentTime) return false;
    if (Clock::now() - mark->taken > kMarkLife || !Before(time, mark->time)) {
        mark.reset();
        return false;
    }
    return true;
}

/// Whether the press or let-go of a button, given at time (the display's), is dropped: a press
/// given before the mark, and the let-go of a press dropped. A press read after one dropped is
/// the author's again, and so is its let-go.
bool DropClickOrLetGo(bool press, unsigned button, std::uint32_t time) {
    Watch& watch = State();
    const auto dropped = std::find(watch.droppedDown.begin(), watch.droppedDown.end(), button);
    if (!press) {
        if (dropped == watch.droppedDown.end()) return false;
        watch.droppedDown.erase(dropped);
        return true;
    }
    if (!GivenBefore(watch.input, time)) {
        if (dropped != watch.droppedDown.end()) watch.droppedDown.erase(dropped);
        return false;
    }
    if (dropped == watch.droppedDown.end()) watch.droppedDown.push_back(button);
    return true;
}

KeptKey::KeptKey(const XEvent& read) : m_event(read) {
    if (m_event.type != GenericEvent) return;
    // The toolkit frees the data of the event it read: the key keeps a copy of its own.
    m_device = *static_cast<const XIDeviceEvent*>(read.xcookie.data);
    m_buttons.assign(m_device.buttons.mask, m_device.buttons.mask + m_device.buttons.mask_len);
    m_valuators.assign(m_device.valuators.mask, m_device.valuators.mask + m_device.valuators.mask_len);
    std::size_t count = 0;
    for (const unsigned char bits : m_valuators) count += static_cast<std::size_t>(std::popcount(bits));
    m_values.assign(m_device.valuators.values, m_device.valuators.values + count);
}

Window KeptKey::GivenTo() const { return m_event.type == GenericEvent ? m_device.event : m_event.xkey.window; }

void KeptKey::GiveTo(Window window) {
    if (m_event.type == GenericEvent) {
        m_device.event = window;
    } else {
        m_event.xkey.window = window;
    }
}

void KeptKey::MakePress() {
    if (m_event.type == GenericEvent) m_device.flags &= ~XIKeyRepeat;
}

XEvent KeptKey::Whole() {
    if (m_event.type != GenericEvent) return m_event;
    m_device.buttons.mask = m_buttons.data();
    m_device.valuators.mask = m_valuators.data();
    m_device.valuators.values = m_values.data();
    XEvent whole = m_event;
    whole.xcookie.data = &m_device;
    return whole;
}

/// Whether a key's press or let-go (event) is kept for after the command's wait or dropped. Keys
/// are text the author types ahead: those given to the windows a command's wait holds, or to
/// the window it waits in (all but the cancel key) are kept by the rules of every wait (see
/// CTypedAheadKeys) for the window that has the keys once the wait is over; nothing else of
/// them is dropped, whenever they are read, but the repeats of a key held down given before the
/// end of the wait and read after it. A key let go is let go for the program, but for the
/// let-go of a press kept, which is kept with it.
bool KeepOrDropKey(const XEvent& event, bool press, unsigned key, bool repeat, std::uint32_t time) {
    Watch& watch = State();
    // The mark ends once a later key has been read too.
    if (press && !repeat) static_cast<void>(GivenBefore(watch.input, time));
    KeptKey kept(event);
    const unsigned long to =
        watch.keptKeyWindow != nullptr ? watch.keptKeyWindow(kept.GivenTo(), key == watch.escapeKey) : 0;
    const auto taken = watch.kept.Offer({key, press, repeat, time}, to != 0, [&] {
        if (to != 0) kept.GiveTo(to);
        // Read again once the wait is over, a repeat given before its end would be dropped.
        if (repeat) kept.MakePress();
        return std::move(kept);
    });
    if (taken != CTypedAheadKeys<KeptKey>::Taken::Passed) return true;
    return press && repeat && GivenBefore(watch.input, time);
}

/// Whether a key's press or let-go, given at time (the display's), is dropped as given before
/// the last message box on the screen came: the author typed it for another window.
bool DropKeyBeforeBox(bool press, unsigned key, bool repeat, std::uint32_t time) {
    Watch& watch = State();
    const auto dropped = std::find(watch.droppedForBox.begin(), watch.droppedForBox.end(), key);
    const bool pressDropped = dropped != watch.droppedForBox.end();
    if (!press) {
        if (!pressDropped) return false;
        watch.droppedForBox.erase(dropped);
        return true;
    }
    if (repeat && pressDropped) return true;
    if (watch.boxes.empty() || time == CurrentTime || !Before(time, watch.boxes.back().second)) {
        if (pressDropped) watch.droppedForBox.erase(dropped);
        return false;
    }
    if (!pressDropped) watch.droppedForBox.push_back(key);
    return true;
}

/// The display's window a key (its press or let-go) is given to, and when; null for other events.
std::pair<Window*, Time> KeyWindow(XEvent& event) {
    if (event.type == KeyPress || event.type == KeyRelease) return {&event.xkey.window, event.xkey.time};
    const int extension = State().inputExtension;
    if (event.type == GenericEvent && event.xcookie.extension == extension && event.xcookie.data != nullptr &&
        (event.xcookie.evtype == XI_KeyPress || event.xcookie.evtype == XI_KeyRelease)) {
        auto* device = static_cast<XIDeviceEvent*>(event.xcookie.data);
        return {&device->event, device->time};
    }
    return {nullptr, 0};
}

/// Whether the display's window is one of the program's on the screen now.
bool IsOnTheScreen(Window window) {
    GdkDisplay* display = gdk_display_get_default();
    GdkWindow* shown = display != nullptr ? gdk_x11_window_lookup_for_display(display, window) : nullptr;
    return shown != nullptr && gdk_window_is_viewable(shown);
}

/// The display's window of the program's top-level window that window belongs to (window itself
/// when it is one, or not the program's). Under a window manager the toolkit gives the keys to a
/// hidden child of each top-level window (its focus window), and the display addresses the keys
/// there; the toolkit takes a key for the top-level window either way.
Window TopLevelOf(Window window) {
    GdkDisplay* display = gdk_display_get_default();
    GdkWindow* known = display != nullptr ? gdk_x11_window_lookup_for_display(display, window) : nullptr;
    GdkWindow* top = known != nullptr ? gdk_window_get_toplevel(known) : nullptr;
    return top != nullptr && GDK_IS_X11_WINDOW(top) ? gdk_x11_window_get_xid(top) : window;
}

/// A key is addressed to its top-level window, the one every rule of the watch names. A key
/// given to a window that went off the screen with the keys goes where the keys went; one given
/// during the last wait to the window it was in, read only after it, goes where the keys kept
/// for that window went: the window goes with the wait.
void GiveKeyOfAWindowGone(XEvent& event) {
    Watch& watch = State();
    const auto [window, time] = KeyWindow(event);
    if (window == nullptr) return;
    *window = TopLevelOf(*window);
    for (const auto& [closed, owner] : watch.closedWithKeys) {
        if (*window == closed && !IsOnTheScreen(closed)) *window = owner;
    }
    if (watch.waitedIn.empty()) return;
    if (!watch.input) {
        watch.waitedIn.clear();
        return;
    }
    if (time == CurrentTime || !Before(static_cast<std::uint32_t>(time), watch.input->time)) return;
    for (const auto& [from, to] : watch.waitedIn) {
        if (*window == from) *window = to;
    }
}

/// The keys are read next, in their order, before anything the program has not read yet.
void PutBack(std::vector<CTypedAheadKeys<KeptKey>::Kept> keys) {
    Watch& watch = State();
    if (watch.display == nullptr) return;
    // Each goes before what is waiting: the last first. The display copies the data of each.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        XEvent event = key->event.Whole();
        XPutBackEvent(watch.display, &event);
    }
}

/// How long keys wait for a press on its way at the most: a window manager that takes the
/// press for itself (a binding of its own) never passes it on.
constexpr auto kPressBound = std::chrono::seconds(1);

/// The keys given after a press on its way are read next, before anything the program has not
/// read yet, but those given after a later press on its way, which wait for it: the presses
/// before them have been read (or, at the bound, never come).
void GiveKeysAfterPress() {
    Watch& watch = State();
    const auto& onTheirWay = watch.pressesOnTheirWay;
    auto given =
        onTheirWay.empty() ? watch.afterPress.TakeAll() : watch.afterPress.TakeTypedBefore(onTheirWay.front());
    if (watch.afterPress.Empty() && onTheirWay.empty() && watch.pressBound != 0) {
        g_source_remove(watch.pressBound);
        watch.pressBound = 0;
    }
    PutBack(std::move(given));
}

/// Whether the pointer is on one of the program's windows, as the toolkit last saw it enter or
/// leave them (no question to the display).
bool PointerOnTheProgram() {
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = display != nullptr ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
    return pointer != nullptr && gdk_device_get_last_event_window(pointer) != nullptr;
}

/// The bound passed: the keys wait for no press any more.
gboolean PressBoundPassed(gpointer) {
    Watch& watch = State();
    watch.pressBound = 0;
    watch.pressesOnTheirWay.clear();
    GiveKeysAfterPress();
    return G_SOURCE_REMOVE;
}

/// The display's raw event of a button pressed, which comes as the author presses it, to any
/// program that asked: a window manager takes each press on a window first (to raise it, to
/// give it the keys) and passes it on afterwards, while the keys typed after it reach the
/// program at once. A key typed after a click would act before it: the keys given after a press
/// on one of the program's windows wait until the program has read that press (within a bound).
/// A wheel's turn (buttons 4 to 7) holds nothing.
void NotePressOnItsWay(const XIRawEvent& raw) {
    Watch& watch = State();
    constexpr int kFirstWheelButton = 4;
    constexpr int kLastWheelButton = 7;
    if ((raw.detail >= kFirstWheelButton && raw.detail <= kLastWheelButton) || (raw.flags & XIPointerEmulated) != 0 ||
        !PointerOnTheProgram()) {
        return;
    }
    watch.pressesOnTheirWay.push_back(static_cast<std::uint32_t>(raw.time));
    if (watch.pressBound != 0) g_source_remove(watch.pressBound);
    // After the display's events waiting then: a press read late is read before the keys.
    watch.pressBound = g_timeout_add_full(G_PRIORITY_LOW, static_cast<guint>(std::chrono::milliseconds(kPressBound).count()),
                                          &PressBoundPassed, nullptr, nullptr);
}

/// Whether a key's press or let-go, given at time (the display's), waits for a press on its way
/// given before it.
bool KeyWaitsForPress(const XEvent& event, bool press, unsigned key, bool repeat, std::uint32_t time) {
    Watch& watch = State();
    // A key given back after the press before it was read is older than the next press waited
    // for, and goes on; a key that carries no time says nothing of when it was given.
    if (watch.pressesOnTheirWay.empty() || time == CurrentTime || Before(time, watch.pressesOnTheirWay.front())) {
        return false;
    }
    return watch.afterPress.Offer({key, press, repeat, time}, true, [&] { return KeptKey(event); }) !=
           CTypedAheadKeys<KeptKey>::Taken::Passed;
}

/// A press of a button read, given at time: the keys given before the next press on its way are
/// read after it.
void PressRead(std::uint32_t time) {
    auto& onTheirWay = State().pressesOnTheirWay;
    if (onTheirWay.empty()) return;
    std::erase_if(onTheirWay, [time](std::uint32_t press) { return !Before(time, press); });
    GiveKeysAfterPress();
}

/// The program's top-level window that takes a key the display gives window (a top-level one):
/// the window itself, or the modal window of the program that holds the toolkit's grab where
/// window lies outside it (the toolkit gives the keys of the windows a modal dialog blocks to the
/// dialog: the display gives them to the window below while the window manager has not yet
/// given the dialog the keys).
Window TakenBy(Window window) {
    GdkDisplay* display = gdk_display_get_default();
    GdkWindow* known = display != nullptr ? gdk_x11_window_lookup_for_display(display, window) : nullptr;
    gpointer data = nullptr;
    if (known != nullptr) gdk_window_get_user_data(known, &data);
    if (!GTK_IS_WIDGET(data)) return window;
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(data));
    if (!GTK_IS_WINDOW(top)) return window;
    GtkWidget* grab = gtk_window_group_get_current_grab(gtk_window_get_group(GTK_WINDOW(top)));
    GtkWidget* grabTop = grab != nullptr ? gtk_widget_get_toplevel(grab) : nullptr;
    if (grabTop == nullptr || grabTop == top) return window;
    GdkWindow* taking = gtk_widget_get_window(grabTop);
    return GDK_IS_X11_WINDOW(taking) ? gdk_x11_window_get_xid(taking) : window;
}

/// The keys kept for the window that looked at the author's answer are read next: its hold ends.
void GiveKeysAfterAnswer() {
    Watch& watch = State();
    watch.answeredIn = None;
    PutBack(watch.afterAnswer.TakeAll());
}

/// Whether a key's press or let-go (event, given at time, the display's, to the program's
/// top-level window given) is kept because the window looks at the author's answer (see
/// KeepKeysGivenTo), or to a window whose keys the toolkit gives it. Once that window is off the
/// screen, the keys given to any window of the program are kept with them until the hold ends.
/// (While it is on the screen, a popup of its own, its path box's completions, takes the keys
/// given to it.)
bool KeyWaitsForAnswer(const XEvent& event, Window given, bool press, unsigned key, bool repeat, std::uint32_t time) {
    Watch& watch = State();
    if (watch.answeredIn == None) return false;
    const bool typedSince = time == CurrentTime || !Before(time, watch.answeredAt);
    const bool wanted = typedSince && (given == watch.answeredIn || TakenBy(given) == watch.answeredIn ||
                                       !IsOnTheScreen(watch.answeredIn));
    const auto taken = watch.afterAnswer.Offer({key, press, repeat, time}, wanted, [&] {
        KeptKey kept(event);
        // Read again once the hold ends, a repeat would be taken for one of a key let go.
        if (repeat) kept.MakePress();
        return kept;
    });
    return taken != CTypedAheadKeys<KeptKey>::Taken::Passed;
}

/// The toolkit's filter of every event the display sends the program, before the toolkit makes
/// its own event of it: drops the clicks given before the mark, each press with its let-go, so
/// that no part of the program takes a button as down that is not, and keeps the keys given
/// during a command's wait for after it (see KeepOrDropKey).
GdkFilterReturn DropGivenDuringWait(GdkXEvent* xevent, GdkEvent*, gpointer) {
    Watch& watch = State();
    auto* event = static_cast<XEvent*>(xevent);
    // The program's top-level window the display gave a key to, before a key of a window gone
    // is given where the keys went.
    const Window* keyWindow = KeyWindow(*event).first;
    const Window given = keyWindow != nullptr ? TopLevelOf(*keyWindow) : None;
    GiveKeyOfAWindowGone(*event);
    bool drop = false;
    switch (event->type) {
    case KeyPress:
    case KeyRelease:
        drop = KeyWaitsForPress(*event, event->type == KeyPress, event->xkey.keycode, false,
                                static_cast<std::uint32_t>(event->xkey.time)) ||
               KeyWaitsForAnswer(*event, given, event->type == KeyPress, event->xkey.keycode, false,
                                 static_cast<std::uint32_t>(event->xkey.time)) ||
               KeepOrDropKey(*event, event->type == KeyPress, event->xkey.keycode, false,
                             static_cast<std::uint32_t>(event->xkey.time)) ||
               DropKeyBeforeBox(event->type == KeyPress, event->xkey.keycode, false,
                                static_cast<std::uint32_t>(event->xkey.time));
        break;
    case ButtonPress:
    case ButtonRelease:
        if (event->type == ButtonPress) PressRead(static_cast<std::uint32_t>(event->xbutton.time));
        drop = DropClickOrLetGo(event->type == ButtonPress, event->xbutton.button,
                                static_cast<std::uint32_t>(event->xbutton.time));
        break;
    case GenericEvent: {
        const XGenericEventCookie& cookie = event->xcookie;
        if (cookie.extension != watch.inputExtension || cookie.data == nullptr) break;
        if (cookie.evtype == XI_RawButtonPress) {
            NotePressOnItsWay(*static_cast<const XIRawEvent*>(cookie.data));
            break;
        }
        const bool key = cookie.evtype == XI_KeyPress || cookie.evtype == XI_KeyRelease;
        const bool button = cookie.evtype == XI_ButtonPress || cookie.evtype == XI_ButtonRelease;
        if (!key && !button) break;
        const auto* device = static_cast<const XIDeviceEvent*>(cookie.data);
        const auto detail = static_cast<unsigned>(device->detail);
        const auto time = static_cast<std::uint32_t>(device->time);
        const bool repeat = (device->flags & XIKeyRepeat) != 0;
        if (cookie.evtype == XI_ButtonPress) PressRead(time);
        const bool keyPress = cookie.evtype == XI_KeyPress;
        drop = key ? KeyWaitsForPress(*event, keyPress, detail, repeat, time) ||
                         KeyWaitsForAnswer(*event, given, keyPress, detail, repeat, time) ||
                         KeepOrDropKey(*event, keyPress, detail, repeat, time) ||
                         DropKeyBeforeBox(keyPress, detail, repeat, time)
                   : DropClickOrLetGo(cookie.evtype == XI_ButtonPress, detail, time);
        break;
    }
    default:
        break;
    }
    return drop ? GDK_FILTER_REMOVE : GDK_FILTER_CONTINUE;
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
Bool ClientMessageFromWire(Display* display, XEvent* event, xEvent* wire) {
    if (State().clientMessageFromWire(display, event, wire) == False) return False;
    return IsCloseGivenBefore(*event) ? False : True;
}

/// For Xlib's search of the events it has read but the program has not.
Bool IsCloseGivenBeforeMark(Display*, XEvent* event, XPointer) { return IsCloseGivenBefore(*event) ? True : False; }

}  // namespace

bool WatchInputAfterWaits() {
    Watch& watch = State();
    if (watch.installed) return true;
    auto* display = static_cast<Display*>(ToolkitXDisplay());
    if (display == nullptr) return false;
    watch.display = display;
    watch.protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    watch.deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    watch.inputExtension = ToolkitXInputOpcode();
    watch.escapeKey = XKeysymToKeycode(display, XK_Escape);
    if (watch.inputExtension >= 0) {
        // The raw presses of every button, as the author makes them (see NotePressOnItsWay),
        // with what the toolkit asked of the root window for the same devices.
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        int count = 0;
        if (XIEventMask* asked = XIGetSelectedEvents(display, DefaultRootWindow(display), &count)) {
            for (int i = 0; i < count; ++i) {
                if (asked[i].deviceid != XIAllMasterDevices) continue;
                for (int b = 0; b < asked[i].mask_len && b < static_cast<int>(sizeof bits); ++b) bits[b] |= asked[i].mask[b];
            }
            XFree(asked);
        }
        XISetMask(bits, XI_RawButtonPress);
        XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
        XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    }
    // A filter of all windows (none named) sees every event of the display.
    gdk_window_add_filter(nullptr, &DropGivenDuringWait, nullptr);
    XLockDisplay(display);
    watch.clientMessageFromWire = XESetWireToEvent(display, ClientMessage, &ClientMessageFromWire);
    XUnlockDisplay(display);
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
    XEvent dropped{};
    while (XCheckIfEvent(watch.display, &dropped, &IsCloseGivenBeforeMark, nullptr) != False) {
    }
    return true;
}

void GiveKeysOfClosingWindowTo(unsigned long closing, unsigned long owner) {
    Watch& watch = State();
    if (!watch.installed || closing == 0 || owner == 0) return;
    // How many closed windows are remembered.
    constexpr std::size_t kRemembered = 8;
    std::erase_if(watch.closedWithKeys, [closing](const auto& closed) { return closed.first == closing; });
    if (watch.closedWithKeys.size() >= kRemembered) watch.closedWithKeys.erase(watch.closedWithKeys.begin());
    watch.closedWithKeys.emplace_back(closing, owner);
}

bool DropKeysGivenBefore(void* window) {
    Watch& watch = State();
    std::uint32_t now = 0;
    if (!watch.installed || !ToolkitDisplayTimeNow(window, now)) return false;
    ForgetKeysGivenBefore(window);
    watch.boxes.emplace_back(window, now);
    return true;
}

void ForgetKeysGivenBefore(void* window) {
    std::erase_if(State().boxes, [window](const auto& box) { return box.first == window; });
}

bool KeepKeysGivenTo(unsigned long window, std::uint32_t from) {
    Watch& watch = State();
    if (!watch.installed || window == None) return false;
    if (watch.answeredIn != None) GiveKeysAfterAnswer();
    watch.answeredIn = window;
    watch.answeredAt = from;
    return true;
}

void GiveKeysKeptFor(unsigned long window) {
    if (window != None && State().answeredIn == window) GiveKeysAfterAnswer();
}

void KeepKeysDuringWaits(KeptKeyWindow where) { State().keptKeyWindow = where; }

void GiveBackKeptKeys(const std::vector<std::pair<unsigned long, unsigned long>>& waitedIn) {
    Watch& watch = State();
    watch.waitedIn.assign(waitedIn.begin(), waitedIn.end());
    PutBack(watch.kept.TakeAll());
}

}  // namespace kx
