#include "gui/toolkit_input.h"

#include <gtk/gtk.h>

namespace kx {
void* StopProgramInput() {
    // The input is sent to an invisible window of the toolkit's, which must be realized to be
    // sent anything.
    GtkWidget* invisible = gtk_invisible_new();
    gtk_widget_realize(invisible);
    gtk_grab_add(invisible);
    return invisible;
}

void LetProgramInputGo(void* stop) {
    if (stop == nullptr) return;
    gtk_grab_remove(GTK_WIDGET(stop));
    gtk_widget_destroy(GTK_WIDGET(stop));
}

void* SetToolkitWindowApart(void* window) {
    if (window == nullptr) return nullptr;
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, GTK_WINDOW(window));
    return group;
}

void PutToolkitWindowBack(void* window, void* apart) {
    if (apart == nullptr) return;
    // Back in the program's group, unless something has moved it on since.
    if (window != nullptr && gtk_window_get_group(GTK_WINDOW(window)) == apart) {
        gtk_window_group_remove_window(GTK_WINDOW_GROUP(apart), GTK_WINDOW(window));
    }
    g_object_unref(apart);
}

void KeepToolkitWindowAbove(void* window, void* owner) {
    if (window != nullptr && owner != nullptr && window != owner) {
        gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(owner));
    }
}

bool IsTopLevelToolkitWindow(void* window) {
    // A popup is the other type.
    return window != nullptr && gtk_window_get_window_type(GTK_WINDOW(window)) == GTK_WINDOW_TOPLEVEL;
}

bool IsPlainToolkitWindow(void* window) {
    return IsTopLevelToolkitWindow(window) && !gtk_window_get_modal(GTK_WINDOW(window));
}

}  // namespace kx
