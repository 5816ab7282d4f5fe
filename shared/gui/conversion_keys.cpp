#include "gui/conversion_keys.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

/// The mark a text box bears while its input method shows a conversion in it.
GQuark ConversionMark() {
    static const GQuark mark = g_quark_from_static_string("kx-conversion-stands");
    return mark;
}

/// The toolkit's "preedit-changed" of a one-line or a multi-line box, seen for every box: the
/// box bears the mark while the conversion's text is not empty (the method clears it as the
/// conversion ends, is committed or given up).
gboolean NoteConversion(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (count < 2 || !G_VALUE_HOLDS_OBJECT(&values[0]) || !G_VALUE_HOLDS_STRING(&values[1])) return TRUE;
    auto* box = static_cast<GObject*>(g_value_get_object(&values[0]));
    const gchar* shown = g_value_get_string(&values[1]);
    const bool stands = shown != nullptr && shown[0] != '\0';
    g_object_set_qdata(box, ConversionMark(), stands ? GINT_TO_POINTER(1) : nullptr);
    return TRUE;  // the hook stays
}

void WatchConversionsOf(GType boxes) {
    // The class is made before its signal can be looked up, and stays.
    g_type_class_ref(boxes);
    const guint signal = g_signal_lookup("preedit-changed", boxes);
    if (signal != 0) g_signal_add_emission_hook(signal, 0, &NoteConversion, nullptr, nullptr);
}

/// The box of the window the key goes to that has the keys, when it shows a conversion.
GtkWidget* BoxConvertingFor(const GdkEventKey& key) {
    if (key.window == nullptr) return nullptr;
    gpointer owner = nullptr;
    gdk_window_get_user_data(key.window, &owner);
    if (owner == nullptr || !GTK_IS_WIDGET(owner)) return nullptr;
    GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(owner));
    if (!GTK_IS_WINDOW(toplevel)) return nullptr;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(toplevel));
    if (focus == nullptr || g_object_get_qdata(G_OBJECT(focus), ConversionMark()) == nullptr) return nullptr;
    return gtk_widget_has_focus(focus) ? focus : nullptr;
}

/// The toolkit's look at each key before any window has it: a key typed while the box that has
/// the keys shows a conversion goes to the box's input method first, in the way the toolkit
/// gives a window's subclass for keys it handles ahead of the box; nonzero when the method took it.
gint KeyToConversion(GtkWidget*, GdkEventKey* key, gpointer) {
    GtkWidget* box = BoxConvertingFor(*key);
    if (box == nullptr) return FALSE;
    if (GTK_IS_ENTRY(box)) return gtk_entry_im_context_filter_keypress(GTK_ENTRY(box), key);
    if (GTK_IS_TEXT_VIEW(box)) return gtk_text_view_im_context_filter_keypress(GTK_TEXT_VIEW(box), key);
    return FALSE;
}

}  // namespace

void GiveConversionKeysToTheInputMethod() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    WatchConversionsOf(GTK_TYPE_ENTRY);
    WatchConversionsOf(GTK_TYPE_TEXT_VIEW);
    // The toolkit's key snoopers are deprecated, with nothing else that sees every key the
    // program handles before any of its windows (the windows' own handlers and the menus' keys).
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_key_snooper_install(&KeyToConversion, nullptr);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

}  // namespace kx
