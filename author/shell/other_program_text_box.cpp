// Another program on the test's display, a process of its own: a window with one text box, for
// the cases where the author goes from the program to another and types there. Everything typed
// into the box is written to the file named as its argument (whole, each time it changes), and
// the display's number of its window to that file's name with ".window" added, once the window is
// on the screen.
//
//   other_program_text_box FILE
#include <gtk/gtk.h>
#include <gdk/gdkx.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string g_file;

/// Writes text to path whole: a reader finds the old text or the new one, never a part.
void WriteWhole(const std::string& path, const std::string& text) {
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
    }
    std::error_code ignored;
    std::filesystem::rename(part, path, ignored);
}

void OnChanged(GtkEditable* box, gpointer) { WriteWhole(g_file, gtk_entry_get_text(GTK_ENTRY(box))); }

gboolean OnMapped(GtkWidget* window, GdkEvent*, gpointer) {
    WriteWhole(g_file + ".window", std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(window))));
    return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    g_file = argv[1];
    WriteWhole(g_file, "");
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "another program");
    // Beside the program's main window where it stands at first (up to x = 1002).
    gtk_window_set_default_size(GTK_WINDOW(window), 240, 120);
    gtk_window_move(GTK_WINDOW(window), 1030, 40);
    GtkWidget* box = gtk_entry_new();
    gtk_container_add(GTK_CONTAINER(window), box);
    g_signal_connect(box, "changed", G_CALLBACK(OnChanged), nullptr);
    g_signal_connect(window, "map-event", G_CALLBACK(OnMapped), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
