#include "shell/menu_key_texts.h"

#include <wx/menuitem.h>

#include <algorithm>
#include <iterator>

#include "gui/gtk_calls.h"
#include "shell/command_ids.h"

namespace kx {
namespace {

constexpr unsigned CONTROL_MASK = 1u << 2;  // GDK_CONTROL_MASK

/// The commands with keys of their own and the toolkit's key value and modifiers of each.
const struct {
    int command;
    unsigned keyValue;
    unsigned modifiers;
} kOwnKeys[] = {
    {ID_EDIT_TREE_UNDO, 'z', CONTROL_MASK},      {ID_EDIT_TREE_REDO, 'y', CONTROL_MASK},
    {ID_EDIT_TREE_COPY, 'c', CONTROL_MASK},      {ID_EDIT_TREE_PASTE, 'v', CONTROL_MASK},
    {ID_EDIT_TREE_DELETE, 0xFFFF, 0},            // GDK_KEY_Delete
    {ID_EDIT_PROPERTY_RECENT, 0xFF09, CONTROL_MASK},  // GDK_KEY_Tab
};

}  // namespace

bool ShowOwnKeyOfCommand(wxMenuItem& item) {
    const auto own = std::find_if(std::begin(kOwnKeys), std::end(kOwnKeys),
                                  [&item](const auto& row) { return row.command == item.GetId(); });
    if (own == std::end(kOwnKeys)) return true;
    using ChildOf = void* (*)(void*);
    using TypeFromName = unsigned long (*)(const char*);
    using IsA = int (*)(void*, unsigned long);
    using SetAccel = void (*)(void*, unsigned, unsigned);
    const auto childOf = ToolkitFunction<ChildOf>("gtk_bin_get_child");
    const auto typeFromName = ToolkitFunction<TypeFromName>("g_type_from_name");
    const auto isA = ToolkitFunction<IsA>("g_type_check_instance_is_a");
    const auto setAccel = ToolkitFunction<SetAccel>("gtk_accel_label_set_accel");
    void* widget = item.GetMenuItem();
    if (widget == nullptr || childOf == nullptr || typeFromName == nullptr || isA == nullptr || setAccel == nullptr) {
        return false;
    }
    // The item's text is a label that shows an accelerator beside it.
    void* label = childOf(widget);
    const unsigned long accelLabel = typeFromName("GtkAccelLabel");
    if (label == nullptr || accelLabel == 0 || isA(label, accelLabel) == 0) return false;
    setAccel(label, own->keyValue, own->modifiers);
    return true;
}

}  // namespace kx
