#include "gui/attention_while_away.h"

#include "gui/gtk_calls.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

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
    ClearHints(GTK_WINDOW(question), GTK_WINDOW(main));
}

void OnWindowMapped(void* window, void*) {
    if (!GTK_IS_WINDOW(window) || !IsToolkitQuestion(window)) return;
    GtkWindow* const question = GTK_WINDOW(window);
    GtkWindow* const main = MainWindowOf(question);
    if (main == question || !AwayFromTheAuthor(main)) return;
    gtk_window_set_urgency_hint(question, TRUE);
    gtk_window_set_urgency_hint(main, TRUE);
    g_signal_connect_object(question, "notify::is-active", G_CALLBACK(OnActiveChanged), main, GConnectFlags{});
    g_signal_connect_object(main, "notify::is-active", G_CALLBACK(OnActiveChanged), question, GConnectFlags{});
    g_signal_connect_object(question, "unmap", G_CALLBACK(OnQuestionGone), main, GConnectFlags{});
}

}  // namespace

void AskForAttentionWhileAway() {
    static const bool watching = WhenToolkitWindowsMap(&OnWindowMapped, nullptr) != 0;
    static_cast<void>(watching);
}

}  // namespace kx
