/*
 * Searches the widget tree under a wx tool bar for the GTK toolbar and reads the overflow state
 * from it. LookAtOverflowMenu runs events until the new layout is in, then pairs wx tools with
 * toolkit items by position and checks the menu row of those not shown in the bar.
 */
#include "gui/toolbar_overflow_test_support.h"

#include <wx/toolbar.h>

#include <chrono>

#include "gui/event_pump.h"

#include <gtk/gtk.h>

namespace kx::testing {
namespace {

/// The toolkit's toolbar in widget or among its descendants; null when there is none.
GtkToolbar* ToolkitToolbar(GtkWidget* widget) {
    if (widget == nullptr) return nullptr;
    if (GTK_IS_TOOLBAR(widget)) return GTK_TOOLBAR(widget);
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GtkToolbar* found = nullptr;
    GList* list = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* node = list; node != nullptr && found == nullptr; node = node->next) {
        found = ToolkitToolbar(static_cast<GtkWidget*>(node->data));
    }
    // The list belongs to the caller but its widgets do not, so only the list is freed; the loop
    // stops through found rather than a return so that this line is reached.
    g_list_free(list);
    return found;
}

}  // namespace

void* ToolkitToolItem(wxToolBar& bar, int pos) {
    GtkToolbar* toolbar = ToolkitToolbar(bar.GetHandle());
    return toolbar != nullptr ? gtk_toolbar_get_nth_item(toolbar, pos) : nullptr;
}

// Reads the flag the toolbar sets on its children during layout; item must not be null.
bool ShownInBar(void* item) { return gtk_widget_get_child_visible(GTK_WIDGET(item)); }

OverflowLook LookAtOverflowMenu(wxToolBar& bar) {
    OverflowLook look;
    GtkToolbar* toolbar = ToolkitToolbar(bar.GetHandle());
    if (toolbar == nullptr) {
        // An entry here keeps a bar that could not be read from passing as one with every row
        // named.
        look.unnamed.push_back("(no toolbar)");
        return look;
    }
    // The toolkit lays the bar out at its new width (within a bound: a bar that never fits is
    // read as it is).
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    RunEventsUntil([&] {
        return gtk_widget_get_allocated_width(GTK_WIDGET(toolbar)) <= bar.GetSize().x ||
               std::chrono::steady_clock::now() >= end;
    });
    for (int pos = 0; pos < static_cast<int>(bar.GetToolsCount()); ++pos) {
        const wxToolBarToolBase* tool = bar.GetToolByPos(pos);
        void* item = ToolkitToolItem(bar, pos);
        if (tool == nullptr || tool->IsSeparator() || item == nullptr || ShownInBar(item)) continue;
        ++look.overflowed;
        GtkWidget* row = gtk_tool_item_retrieve_proxy_menu_item(GTK_TOOL_ITEM(item));
        const char* label = row != nullptr ? gtk_menu_item_get_label(GTK_MENU_ITEM(row)) : nullptr;
        const bool named = label != nullptr && *label != '\0';
        // Button 7 with an empty label adds "7"; control 9 with any row, even a named one, adds "9
        // (control)".
        if (tool->IsButton() ? !named : row != nullptr) {
            look.unnamed.push_back(std::to_string(tool->GetId()) + (tool->IsButton() ? "" : " (control)"));
        }
    }
    return look;
}

}  // namespace kx::testing
