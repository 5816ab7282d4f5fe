#include "shell/menu_key_texts.h"

#include <wx/menuitem.h>

#include <algorithm>
#include <iterator>

#include "shell/command_ids.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

/// The commands with keys of their own and the toolkit's key value and modifiers of each.
const struct {
    int command;
    guint keyValue;
    GdkModifierType modifiers;
} kOwnKeys[] = {
    {ID_EDIT_TREE_UNDO, GDK_KEY_z, GDK_CONTROL_MASK},         {ID_EDIT_TREE_REDO, GDK_KEY_y, GDK_CONTROL_MASK},
    {ID_EDIT_TREE_COPY, GDK_KEY_c, GDK_CONTROL_MASK},         {ID_EDIT_TREE_PASTE, GDK_KEY_v, GDK_CONTROL_MASK},
    {ID_EDIT_TREE_DELETE, GDK_KEY_Delete, GdkModifierType{}}, {ID_EDIT_PROPERTY_RECENT, GDK_KEY_Tab, GDK_CONTROL_MASK},
};

}  // namespace

bool ShowOwnKeyOfCommand(wxMenuItem& item) {
    const auto own = std::find_if(std::begin(kOwnKeys), std::end(kOwnKeys),
                                  [&item](const auto& row) { return row.command == item.GetId(); });
    if (own == std::end(kOwnKeys)) return true;
    GtkWidget* widget = item.GetMenuItem();
    if (widget == nullptr) return false;
    // The item's text is a label that shows an accelerator beside it.
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget));
    if (!GTK_IS_ACCEL_LABEL(label)) return false;
    gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), own->keyValue, own->modifiers);
    return true;
}

}  // namespace kx
