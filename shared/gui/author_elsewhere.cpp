#include "gui/author_elsewhere.h"

#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <chrono>
#include <cstdint>

#include "gui/display_time.h"
#include "gui/event_pump.h"
#include "gui/gtk_calls.h"

#include <gtk/gtk.h>
#include <gdk/gdkx.h>

namespace kx {
namespace {

/// The message box about to be made by the toolkit, and the window it belongs to.
struct BoxAndOwner {
    wxWeakRef<wxWindow> box;
    wxWeakRef<wxWindow> owner;
};
BoxAndOwner& NextBox() {
    static BoxAndOwner next;
    return next;
}

/// How long a box waits for the window it belongs to to come on the screen: longer than the
/// toolkit waits for the window manager's frame before it shows a window; only a window manager
/// that never maps the window meets it.
constexpr auto kOwnerOnScreenBound = std::chrono::seconds(10);

/// How long the author has rested from keys and clicks before a message the program tells on its
/// own comes up: longer than a typist's pause between words.
constexpr guint32 kRestMs = 2000;
/// How long a message the program tells on its own takes no key once it has the keys: about
/// as long as a person takes to see that a box came up.
constexpr guint32 kFirstMomentMs = 1000;

/// Whether the next message box made is one the program tells on its own.
bool g_nextBoxUnasked = false;
/// The display's time when the box came to have the keys (0 before).
constexpr char kKeysSince[] = "kx-keys-since";

void OnUnaskedBoxActive(GObject* box, GParamSpec*, gpointer) {
    std::uint32_t now = 0;
    if (!gtk_window_is_active(GTK_WINDOW(box)) || g_object_get_data(box, kKeysSince) != nullptr ||
        !ToolkitDisplayTimeNow(box, now)) {
        return;
    }
    // Kept as the pointer's value: the time itself, never 0 (which would read as not yet).
    g_object_set_data(box, kKeysSince, GUINT_TO_POINTER(now != 0 ? now : 1));
}

/// A key pressed on a message the program tells on its own: taken only from the end of its first
/// moment with the keys on (by the display's time of the key), never before it had them.
gboolean OnUnaskedBoxKey(GtkWidget* box, GdkEventKey* key, gpointer) {
    const guint32 since = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(box), kKeysSince));
    return since == 0 || DisplayTimeBefore(key->time, since + kFirstMomentMs) ? TRUE : FALSE;
}

/// The toolkit makes a message box as it shows it: the box belongs to its window again before it
/// maps, modal over it; a box the program tells on its own takes no key at first.
void OnWindowRealized(void* window, void*) {
    if (!IsToolkitMessageBox(window)) return;
    if (g_nextBoxUnasked) {
        g_nextBoxUnasked = false;
        g_signal_connect(window, "notify::is-active", G_CALLBACK(OnUnaskedBoxActive), nullptr);
        g_signal_connect(window, "key-press-event", G_CALLBACK(OnUnaskedBoxKey), nullptr);
    }
    // Only the program's box is given its owner: a box of the toolkit's own (a file chooser's
    // question) keeps the window the toolkit gave it.
    BoxAndOwner& next = NextBox();
    if (next.box == nullptr || next.box->GetHandle() != window) return;
    wxWindow* const owner = next.owner.get();
    next = {};
    if (owner == nullptr || !GTK_IS_WINDOW(owner->GetHandle())) return;
    gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(owner->GetHandle()));
    gtk_window_set_modal(GTK_WINDOW(window), TRUE);
}

}  // namespace

void KeepMessageBoxesOverTheirOwners() {
    static const bool watching = WhenToolkitWindowsRealize(&OnWindowRealized, nullptr);
    static_cast<void>(watching);
}

void ShowBoxOverItsOwner(wxMessageDialog& box) {
    NextBox() = {};
    wxWindow* const owner = box.GetParent();
    if (owner == nullptr) return;
    // A window shown but not on the screen yet (the main window at the start, which the toolkit
    // maps once the window manager has said how wide its frame is) is waited for: the window
    // manager takes a box as a window's own only once it manages the window, and put the start's
    // first question, shown before, below it.
    const wxWeakRef<wxWindow> kept(owner);
    const wxWeakRef<wxTopLevelWindow> top(dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(owner)));
    if (top && top->IsShown() && !top->IsIconized()) {
        const auto end = std::chrono::steady_clock::now() + kOwnerOnScreenBound;
        RunEventsUntil([&] {
            return !top || ToolkitWindowMappedOnDisplay(top->GetHandle()) || std::chrono::steady_clock::now() >= end;
        });
    }
    // An owner that went meanwhile leaves the box its own.
    if (!kept) {
        box.SetParent(nullptr);
        return;
    }
    // The toolkit's message box names no window its own but through its owner, which it brings
    // forward as it shows: it is made without one, and belongs to it again as it is made. (A
    // message box is no child of its owner's: nothing else of the owner's changes.)
    NextBox() = {&box, owner};
    box.SetParent(nullptr);
}

bool AuthorAtRestInTheProgram() {
    GtkWindow* active = nullptr;
    GList* const windows = gtk_window_list_toplevels();
    for (GList* cell = windows; cell != nullptr && active == nullptr; cell = cell->next) {
        if (gtk_window_is_active(GTK_WINDOW(cell->data))) active = GTK_WINDOW(cell->data);
    }
    g_list_free(windows);
    std::uint32_t now = 0;
    // Keys on no window are the program's still: the window manager holds them in passing as a
    // window of the program goes or comes.
    if (active == nullptr || DisplayKeysHolder() == KeysHolder::OtherProgram || !ToolkitDisplayTimeNow(active, now)) {
        return false;
    }
    // The keys and clicks the display sent before now are all with the program by the round
    // trip that asked for the time: one the program has not read yet (it was busy) is the author
    // at work still, however long ago it came; the box would take it.
    if (KeysOrClicksNotReadYet()) return false;
    // The time of the author's last key or click that the program has read.
    const guint32 last = gdk_x11_display_get_user_time(gtk_widget_get_display(GTK_WIDGET(active)));
    return last == 0 || !DisplayTimeBefore(now, last + kRestMs);
}

int ShowUnaskedMessage(wxMessageDialog& box) {
    g_nextBoxUnasked = true;
    const int answer = box.ShowModal();
    g_nextBoxUnasked = false;
    return answer;
}

}  // namespace kx
