#include "gui/stale_key_repeats.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>

#include "gui/gtk_calls.h"

#include <gtk/gtk.h>
// Xlib's macros (None, Success, ...) stay in this file.
#include <gdk/gdkx.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace kx {
namespace {

/// Repeats remembered at the most: far more than a busy program has waiting at once.
constexpr std::size_t kRepeatsRemembered = 1024;

struct Watch {
    bool installed = false;
    Display* display = nullptr;
    int inputExtension = -1;
    /// The repeats read from the display and not handled yet: key code and display time.
    std::deque<std::pair<unsigned, std::uint32_t>> repeatsRead;
};

Watch& State() {
    static Watch watch;
    return watch;
}

/// The toolkit's filter of every event as it is read from the display, before the program
/// handles it: notes the repeats, which the display flags as such.
GdkFilterReturn NoteRepeatsAndLetGo(GdkXEvent* xevent, GdkEvent*, gpointer) {
    Watch& watch = State();
    const auto* event = static_cast<const XEvent*>(xevent);
    if (event->type != GenericEvent) return GDK_FILTER_CONTINUE;
    const XGenericEventCookie& cookie = event->xcookie;
    if (cookie.extension != watch.inputExtension || cookie.data == nullptr) return GDK_FILTER_CONTINUE;
    const auto* device = static_cast<const XIDeviceEvent*>(cookie.data);
    const auto key = static_cast<unsigned>(device->detail);
    const auto time = static_cast<std::uint32_t>(device->time);
    if (cookie.evtype == XI_KeyPress && (device->flags & XIKeyRepeat) != 0) {
        if (watch.repeatsRead.size() >= kRepeatsRemembered) watch.repeatsRead.pop_front();
        watch.repeatsRead.emplace_back(key, time);
    }
    return GDK_FILTER_CONTINUE;
}

/// Whether the display has key code down now (one round trip).
bool IsDownNow(Display* display, unsigned code) {
    char keys[32] = {};
    XQueryKeymap(display, keys);
    return code < 256 && (static_cast<unsigned char>(keys[code / 8]) & (1U << (code % 8))) != 0;
}

/// The toolkit's look at each key before any window has it: nonzero drops a repeat of a key that
/// is no longer down. The program reads the display's events one by one as it handles them, so
/// the let-go of the key may still wait behind the repeats; the display itself knows.
gint DropRepeatLetGo(GtkWidget*, GdkEventKey* event, gpointer) {
    if (event->type != GDK_KEY_PRESS) return FALSE;
    Watch& watch = State();
    const std::pair<unsigned, std::uint32_t> press{event->hardware_keycode, event->time};
    const auto repeat = std::find(watch.repeatsRead.begin(), watch.repeatsRead.end(), press);
    if (repeat == watch.repeatsRead.end()) return FALSE;
    watch.repeatsRead.erase(repeat);
    return IsDownNow(watch.display, press.first) ? FALSE : TRUE;
}

}  // namespace

bool DropRepeatsOfKeysLetGo() {
    Watch& watch = State();
    if (watch.installed) return true;
    auto* display = static_cast<Display*>(ToolkitXDisplay());
    if (display == nullptr) return false;
    watch.display = display;
    watch.inputExtension = ToolkitXInputOpcode();
    if (watch.inputExtension < 0) return false;
    // A filter of all windows (none named) sees every event of the display.
    gdk_window_add_filter(nullptr, &NoteRepeatsAndLetGo, nullptr);
    // The toolkit's key snoopers are deprecated, with nothing else that sees every key the
    // program handles before any of its windows.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_key_snooper_install(&DropRepeatLetGo, nullptr);
    G_GNUC_END_IGNORE_DEPRECATIONS
    watch.installed = true;
    return true;
}

}  // namespace kx
