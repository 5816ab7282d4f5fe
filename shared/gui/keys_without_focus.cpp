#include "gui/keys_without_focus.h"

#include <wx/toplevel.h>

#include "gui/gtk_calls.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

/// The toolkit's first look at an event of the top-level window data (its "event" signal),
/// before the window's key handling gives a key to the focused control.
gboolean OnEvent(GtkWidget* toplevel, GdkEvent* event, gpointer data) {
    const GdkEventType type = gdk_event_get_event_type(event);
    auto& window = *static_cast<wxTopLevelWindow*>(data);
    if ((type != GDK_KEY_PRESS && type != GDK_KEY_RELEASE) || gtk_window_get_focus(GTK_WINDOW(toplevel)) != nullptr ||
        window.m_wxwindow == nullptr) {
        return FALSE;
    }
    // The window's client area takes the key as it takes the keys its controls leave: a key
    // that the window does not take goes on to the menus' keys.
    return gtk_widget_event(window.m_wxwindow, event);
}

}  // namespace

void PassKeysWithoutFocusToWindow(wxTopLevelWindow& window) {
    ConnectToolkitSignal(window.GetHandle(), "event", &OnEvent, &window);
}

}  // namespace kx
