#include "gui/author_elsewhere.h"

#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <cstdint>
#include <utility>

#include "gui/gtk_calls.h"

#include <gtk/gtk.h>
#include <gdk/gdkx.h>
#include <X11/Xlibint.h>

namespace kx {
namespace {

/// The program's main window, as the toolkit's window; null while there is none.
std::function<void*()>& MainWindow() {
    static std::function<void*()> main;
    return main;
}

/// The window a message box begun while the author was in another program belongs to, until the
/// box is made; null for none.
wxWeakRef<wxWindow>& OwnerOfNextBox() {
    static wxWeakRef<wxWindow> owner;
    return owner;
}

/// A window shown without the keys, or marked urgent for one, until the author comes back.
constexpr char kUrgentUntilBack[] = "kx-urgent-until-back";
/// A window shown without the keys, to stand in front of its owner once the author is back.
constexpr char kShownWithoutKeys[] = "kx-shown-without-keys";
/// A window whose changes of being the active one are watched.
constexpr char kActiveWatched[] = "kx-active-watched";

/// The author came back to one of the program's windows: the marks of the windows shown while
/// they were away go, and each such window still on the screen stands in front of the window
/// it belongs to (the author came back to that one, perhaps).
void OnActiveChanged(GObject* object, GParamSpec*, gpointer) {
    if (!gtk_window_is_active(GTK_WINDOW(object))) return;
    GList* const windows = gtk_window_list_toplevels();
    for (GList* cell = windows; cell != nullptr; cell = cell->next) {
        auto* window = GTK_WINDOW(cell->data);
        if (g_object_get_data(G_OBJECT(window), kUrgentUntilBack) != nullptr) {
            g_object_set_data(G_OBJECT(window), kUrgentUntilBack, nullptr);
            gtk_window_set_urgency_hint(window, FALSE);
        }
        if (g_object_get_data(G_OBJECT(window), kShownWithoutKeys) != nullptr) {
            g_object_set_data(G_OBJECT(window), kShownWithoutKeys, nullptr);
            GdkWindow* drawn = gtk_widget_get_window(GTK_WIDGET(window));
            if (drawn != nullptr && gtk_widget_get_mapped(GTK_WIDGET(window)) && !gtk_window_is_active(window)) {
                gdk_window_raise(drawn);
            }
        }
    }
    g_list_free(windows);
}

/// Marks window urgent in the task bar until the author comes back to it or to another window
/// so marked.
void MarkUrgentUntilBack(GtkWindow* window) {
    g_object_set_data(G_OBJECT(window), kUrgentUntilBack, window);
    gtk_window_set_urgency_hint(window, TRUE);
    if (MarkToolkitObjectOnce(window, kActiveWatched)) {
        g_signal_connect(window, "notify::is-active", G_CALLBACK(OnActiveChanged), nullptr);
    }
}

/// The toolkit marks a window shown without the keys by the display's time of its last use,
/// which it sets to none: a window shown so before takes the keys again as it shows while the
/// author is here, with the time of the author's last key or click in the program, as the
/// toolkit gives it.
void ShowWithTheKeys(GtkWindow* window) {
    if (gtk_window_get_focus_on_map(window)) return;
    gtk_window_set_focus_on_map(window, TRUE);
    GdkWindow* drawn = gtk_widget_get_window(GTK_WIDGET(window));
    const guint32 last = gdk_x11_display_get_user_time(gdk_window_get_display(drawn));
    if (last != 0) gdk_x11_window_set_user_time(drawn, last);
}

/// Window, a top-level window of the program, is about to come on the screen.
void BeforeShowing(GtkWindow* window) {
    void* const mainWindow = MainWindow() ? MainWindow()() : nullptr;
    // The main window itself, and every window before it is there, show as the start shows them.
    if (!GTK_IS_WINDOW(mainWindow) || mainWindow == window || !gtk_widget_get_mapped(GTK_WIDGET(mainWindow))) {
        return;
    }
    if (!AuthorInAnotherProgram()) {
        ShowWithTheKeys(window);
        return;
    }
    // The window's time of last use becomes none, which the window manager takes as: leave the
    // keys where they are.
    gtk_window_set_focus_on_map(window, FALSE);
    GtkWindow* owner = gtk_window_get_transient_for(window);
    if (owner == nullptr) owner = GTK_WINDOW(mainWindow);
    g_object_set_data(G_OBJECT(window), kShownWithoutKeys, window);
    MarkUrgentUntilBack(window);
    MarkUrgentUntilBack(owner);
}

/// A top-level window maps the widget inside it before it goes on the screen itself: the moment
/// the window's showing is decided with what is true then (the toolkit's own signal of the
/// window's mapping comes after it is on its way).
gboolean OnWidgetMapping(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    GtkWidget* const parent = widget != nullptr ? gtk_widget_get_parent(widget) : nullptr;
    if (!GTK_IS_WINDOW(parent) || !gtk_widget_is_toplevel(parent) ||
        gtk_window_get_window_type(GTK_WINDOW(parent)) != GTK_WINDOW_TOPLEVEL || !gtk_widget_get_mapped(parent)) {
        return TRUE;
    }
    GdkWindow* const drawn = gtk_widget_get_window(parent);
    if (drawn == nullptr || !GDK_IS_X11_WINDOW(drawn) || gdk_window_is_visible(drawn)) return TRUE;
    BeforeShowing(GTK_WINDOW(parent));
    return TRUE;
}

/// The window manager asks a window of the program to take the keys (WM_TAKE_FOCUS) as it gives
/// them to it, and the toolkit does so as it reads the request, with the request's time. A busy
/// program reads a request late: the author may have gone on to another program since, and the
/// window manager given the keys there at the same time (it times a task bar's requests that come
/// at once by one moment), which the display lets the late taking overrule. Such a request is
/// declined: each is held from the toolkit as the display's connection reads it, and goes on to
/// it only while the keys are not another program's.
Atom g_protocols = None;
Atom g_takeFocus = None;
/// What a held request names in the place of WM_TAKE_FOCUS: nothing the toolkit acts on.
Atom g_heldTakeFocus = None;
Bool (*g_readClientMessage)(Display*, XEvent*, xEvent*) = nullptr;

bool IsTakeFocus(const XEvent& event, Atom protocol) {
    return event.type == ClientMessage && event.xclient.format == 32 && event.xclient.message_type == g_protocols &&
           static_cast<Atom>(event.xclient.data.l[0]) == protocol;
}

/// Xlib's conversion of a client message from the display's connection: runs with the
/// connection locked, and so asks the display nothing.
Bool HoldTakeFocus(Display* display, XEvent* event, xEvent* wire) {
    const Bool kept = g_readClientMessage(display, event, wire);
    if (kept && IsTakeFocus(*event, g_takeFocus)) event->xclient.data.l[0] = static_cast<long>(g_heldTakeFocus);
    return kept;
}

/// A held request as the toolkit reads it: declined while the keys are another program's, else
/// given back to the toolkit as the next event, as it came.
GdkFilterReturn PassOnTakeFocus(GdkXEvent* xevent, GdkEvent*, gpointer) {
    auto* event = static_cast<XEvent*>(xevent);
    if (!IsTakeFocus(*event, g_heldTakeFocus)) return GDK_FILTER_CONTINUE;
    if (AuthorInAnotherProgram()) return GDK_FILTER_REMOVE;
    XEvent request = *event;
    request.xclient.data.l[0] = static_cast<long>(g_takeFocus);
    XPutBackEvent(event->xany.display, &request);
    return GDK_FILTER_REMOVE;
}

void DeclineLateRequestsForTheKeys(GdkDisplay* display) {
    Display* x = gdk_x11_display_get_xdisplay(display);
    g_protocols = gdk_x11_get_xatom_by_name_for_display(display, "WM_PROTOCOLS");
    g_takeFocus = gdk_x11_get_xatom_by_name_for_display(display, "WM_TAKE_FOCUS");
    g_heldTakeFocus = gdk_x11_get_xatom_by_name_for_display(display, "_KX_HELD_TAKE_FOCUS");
    gdk_window_add_filter(nullptr, &PassOnTakeFocus, nullptr);
    XLockDisplay(x);
    g_readClientMessage = XESetWireToEvent(x, ClientMessage, &HoldTakeFocus);
    XUnlockDisplay(x);
}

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
    return since == 0 || static_cast<gint32>(key->time - (since + kFirstMomentMs)) < 0 ? TRUE : FALSE;
}

/// The toolkit makes a message box as it shows it: the box begun while the author was elsewhere
/// belongs to its window again, before it maps; a box the program tells on its own takes no key
/// at first.
void OnWindowRealized(void* window, void*) {
    if (g_nextBoxUnasked && IsToolkitMessageBox(window)) {
        g_nextBoxUnasked = false;
        g_signal_connect(window, "notify::is-active", G_CALLBACK(OnUnaskedBoxActive), nullptr);
        g_signal_connect(window, "key-press-event", G_CALLBACK(OnUnaskedBoxKey), nullptr);
    }
    wxWindow* const owner = OwnerOfNextBox().get();
    if (owner == nullptr || !IsToolkitMessageBox(window) || gtk_window_get_transient_for(GTK_WINDOW(window)) != nullptr) {
        return;
    }
    OwnerOfNextBox() = nullptr;
    if (GTK_IS_WINDOW(owner->GetHandle())) {
        gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(owner->GetHandle()));
    }
}

}  // namespace

bool AuthorInAnotherProgram() {
    // Keys on no window are the program's still: the window manager holds them in passing as a
    // window of the program goes or comes, and has given them to none yet as it starts.
    return DisplayKeysHolder() == KeysHolder::OtherProgram;
}

void LeaveTheAuthorWhereTheyWork(std::function<void*()> mainWindow) {
    MainWindow() = std::move(mainWindow);
    static const bool watching = [] {
        if (!GDK_IS_X11_DISPLAY(gdk_display_get_default())) return false;
        const guint signal = g_signal_lookup("map", GTK_TYPE_WIDGET);
        g_signal_add_emission_hook(signal, 0, &OnWidgetMapping, nullptr, nullptr);
        DeclineLateRequestsForTheKeys(gdk_display_get_default());
        return WhenToolkitWindowsRealize(&OnWindowRealized, nullptr);
    }();
    static_cast<void>(watching);
}

void ShowBoxWithoutBringingItsOwnerForward(wxMessageDialog& box) {
    wxWindow* const owner = box.GetParent();
    if (owner == nullptr || !AuthorInAnotherProgram()) return;
    // The toolkit's message box names no window its own but through its owner, which it brings
    // forward as it shows: it is made without one, and belongs to it again as it is made. (A
    // message box is no child of its owner's: nothing else of the owner's changes.)
    OwnerOfNextBox() = owner;
    box.SetParent(nullptr);
}

void RaiseUnlessTheAuthorIsElsewhere(wxTopLevelWindow& window) {
    if (!AuthorInAnotherProgram()) window.Raise();
}

bool AuthorAtRestInTheProgram() {
    GtkWindow* active = nullptr;
    GList* const windows = gtk_window_list_toplevels();
    for (GList* cell = windows; cell != nullptr && active == nullptr; cell = cell->next) {
        if (gtk_window_is_active(GTK_WINDOW(cell->data))) active = GTK_WINDOW(cell->data);
    }
    g_list_free(windows);
    std::uint32_t now = 0;
    if (active == nullptr || AuthorInAnotherProgram() || !ToolkitDisplayTimeNow(active, now)) return false;
    // The keys and clicks the display sent before now are all with the program by the round
    // trip that asked for the time: one the program has not read yet (it was busy) is the author
    // at work still, however long ago it came; the box would take it.
    if (KeysOrClicksNotReadYet()) return false;
    // The time of the author's last key or click that the program has read.
    const guint32 last = gdk_x11_display_get_user_time(gtk_widget_get_display(GTK_WIDGET(active)));
    return last == 0 || static_cast<gint32>(now - last) >= static_cast<gint32>(kRestMs);
}

int ShowUnaskedMessage(wxMessageDialog& box) {
    g_nextBoxUnasked = true;
    const int answer = box.ShowModal();
    g_nextBoxUnasked = false;
    return answer;
}

}  // namespace kx
