#include "gui/attention_while_away.h"

#include "gui/gtk_calls.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

namespace kx {
namespace {

/// The window the chain of windows that window stands over ends at: the main window of a
/// question over a dialog over it.
GtkWindow* MainWindowOf(GtkWindow* window) {
    GtkWindow* main = window;
    for (GtkWindow* owner = gtk_window_get_transient_for(main); owner != nullptr && owner != window;
         owner = gtk_window_get_transient_for(main)) {
        main = owner;
    }
    return main;
}

/// Whether the author cannot see window: the window manager has it minimised, or on a desktop
/// other than the one it shows (a window on every desktop is on the one shown).
bool AwayFromTheAuthor(GtkWindow* window) {
    if (ToolkitWindowMinimisedOnDisplay(window)) return true;
    GdkWindow* const drawn = gtk_widget_get_window(GTK_WIDGET(window));
    if (drawn == nullptr || !GDK_IS_X11_WINDOW(drawn) || gdk_window_is_destroyed(drawn)) return false;
    constexpr guint32 kEveryDesktop = 0xFFFFFFFF;
    const guint32 desktop = gdk_x11_window_get_desktop(drawn);
    return desktop != kEveryDesktop && desktop != gdk_x11_screen_get_current_desktop(gdk_window_get_screen(drawn));
}

void ClearHints(GtkWindow* question, GtkWindow* main) {
    gtk_window_set_urgency_hint(question, FALSE);
    gtk_window_set_urgency_hint(main, FALSE);
}

/// A question on the screen and the main window it stands over.
struct StandingQuestion {
    GtkWindow* question;
    GtkWindow* main;
};

/// The questions on the screen now, in the order they came.
std::vector<StandingQuestion>& StandingQuestions() {
    static std::vector<StandingQuestion> standing;
    return standing;
}

/// Where the author cannot see the main window of question (any more), both ask for the
/// author's attention until the author comes back. Asked as the question comes, and again each
/// time the window manager minimises the main window, moves it to another desktop or shows
/// another desktop while the question stands.
void AskIfAway(const StandingQuestion& standing) {
    if (!AwayFromTheAuthor(standing.main)) return;
    gtk_window_set_urgency_hint(standing.question, TRUE);
    gtk_window_set_urgency_hint(standing.main, TRUE);
}

/// The window manager changed a property of a main window: the state (minimised) or the desktop
/// it is on.
gboolean OnMainPropertyChanged(GtkWidget* main, GdkEventProperty* event, gpointer) {
    if (event->atom != gdk_atom_intern_static_string("_NET_WM_STATE") &&
        event->atom != gdk_atom_intern_static_string("_NET_WM_DESKTOP")) {
        return FALSE;
    }
    for (const StandingQuestion& standing : StandingQuestions()) {
        if (GTK_WIDGET(standing.main) == main) AskIfAway(standing);
    }
    return FALSE;
}

/// A main window went: the questions over it with it.
void OnMainGone(GtkWidget* main, gpointer) {
    std::erase_if(StandingQuestions(), [&](const StandingQuestion& s) { return GTK_WIDGET(s.main) == main; });
}

/// The window manager shows another desktop (the root window's _NET_CURRENT_DESKTOP).
GdkFilterReturn OnRootEvent(GdkXEvent* raw, GdkEvent*, gpointer) {
    const auto* event = static_cast<XEvent*>(raw);
    if (event->type != PropertyNotify || StandingQuestions().empty()) return GDK_FILTER_CONTINUE;
    GdkDisplay* const display = gdk_x11_lookup_xdisplay(event->xproperty.display);
    if (display == nullptr ||
        event->xproperty.atom != gdk_x11_get_xatom_by_name_for_display(display, "_NET_CURRENT_DESKTOP")) {
        return GDK_FILTER_CONTINUE;
    }
    for (const StandingQuestion& standing : std::vector<StandingQuestion>(StandingQuestions())) AskIfAway(standing);
    return GDK_FILTER_CONTINUE;
}

/// The root window tells the program when the window manager shows another desktop: its
/// property changes are asked for beside whatever else the program asked of it. Once.
void HearOfDesktopChanges(GtkWindow* window) {
    static bool hearing = false;
    GdkWindow* const drawn = gtk_widget_get_window(GTK_WIDGET(window));
    if (hearing || drawn == nullptr || !GDK_IS_X11_WINDOW(drawn)) return;
    hearing = true;
    GdkWindow* const root = gdk_screen_get_root_window(gdk_window_get_screen(drawn));
    Display* const display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(root));
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, GDK_WINDOW_XID(root), &attributes) != 0) {
        XSelectInput(display, GDK_WINDOW_XID(root), attributes.your_event_mask | PropertyChangeMask);
    }
    gdk_window_add_filter(root, &OnRootEvent, nullptr);
}

/// The author came back to the question or to its main window (the other one is data): neither
/// asks for attention any more.
void OnActiveChanged(GtkWindow* window, GParamSpec*, gpointer data) {
    if (gtk_window_is_active(window)) ClearHints(window, GTK_WINDOW(data));
}

/// The question went, answered or closed: its main window asks for nothing more either.
void OnQuestionGone(GtkWidget* question, gpointer main) {
    g_signal_handlers_disconnect_by_func(main, reinterpret_cast<gpointer>(&OnActiveChanged), question);
    g_signal_handlers_disconnect_by_func(question, reinterpret_cast<gpointer>(&OnActiveChanged), main);
    g_signal_handlers_disconnect_by_func(question, reinterpret_cast<gpointer>(&OnQuestionGone), main);
    std::vector<StandingQuestion>& standing = StandingQuestions();
    std::erase_if(standing, [&](const StandingQuestion& s) { return GTK_WIDGET(s.question) == question; });
    if (std::none_of(standing.begin(), standing.end(), [&](const StandingQuestion& s) { return s.main == main; })) {
        g_signal_handlers_disconnect_by_func(main, reinterpret_cast<gpointer>(&OnMainPropertyChanged), nullptr);
        g_signal_handlers_disconnect_by_func(main, reinterpret_cast<gpointer>(&OnMainGone), nullptr);
    }
    ClearHints(GTK_WINDOW(question), GTK_WINDOW(main));
}

void OnWindowMapped(void* window, void*) {
    if (!GTK_IS_WINDOW(window) || !IsToolkitQuestion(window)) return;
    GtkWindow* const question = GTK_WINDOW(window);
    GtkWindow* const main = MainWindowOf(question);
    if (main == question) return;
    HearOfDesktopChanges(main);
    std::vector<StandingQuestion>& standing = StandingQuestions();
    if (std::none_of(standing.begin(), standing.end(), [&](const StandingQuestion& s) { return s.main == main; })) {
        gtk_widget_add_events(GTK_WIDGET(main), GDK_PROPERTY_CHANGE_MASK);
        g_signal_connect(main, "property-notify-event", G_CALLBACK(OnMainPropertyChanged), nullptr);
        g_signal_connect(main, "destroy", G_CALLBACK(OnMainGone), nullptr);
    }
    standing.push_back({question, main});
    g_signal_connect_object(question, "notify::is-active", G_CALLBACK(OnActiveChanged), main, GConnectFlags{});
    g_signal_connect_object(main, "notify::is-active", G_CALLBACK(OnActiveChanged), question, GConnectFlags{});
    g_signal_connect_object(question, "unmap", G_CALLBACK(OnQuestionGone), main, GConnectFlags{});
    AskIfAway(standing.back());
}

}  // namespace

void AskForAttentionWhileAway() {
    static const bool watching = WhenToolkitWindowsMap(&OnWindowMapped, nullptr) != 0;
    static_cast<void>(watching);
}

}  // namespace kx
