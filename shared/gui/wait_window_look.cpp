#include "gui/wait_window_look.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>

namespace kx {

void LookAsWaitWindow(wxTopLevelWindow& window) {
    GtkWidget* handle = window.GetHandle();
    if (handle == nullptr) return;
    // The window manager reads the type when it takes the window on: a shown window is taken
    // on anew.
    const bool shown = window.IsShown();
    if (shown) window.Hide();
    gtk_window_set_type_hint(GTK_WINDOW(handle), GDK_WINDOW_TYPE_HINT_MENU);
    if (shown) window.Show();
}

}  // namespace kx
