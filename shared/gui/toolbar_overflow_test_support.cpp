#include "gui/toolbar_overflow_test_support.h"

#include <wx/toolbar.h>

#include <chrono>

#include "gui/gtk_calls.h"
#include "gui/event_pump.h"

namespace kx::testing {
namespace {

/// A node of the toolkit's lists (ListNode).
struct ListNode {
    void* data;
    ListNode* next;
    ListNode* prev;
};

/// The toolkit's toolbar in widget or among its descendants; null when there is none.
void* ToolkitToolbar(void* widget) {
    using TypeOf = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    using Children = ListNode* (*)(void*);
    const auto toolbarType = ToolkitFunction<TypeOf>("gtk_toolbar_get_type");
    const auto containerType = ToolkitFunction<TypeOf>("gtk_container_get_type");
    const auto isA = ToolkitFunction<IsA>("g_type_check_instance_is_a");
    const auto children = ToolkitFunction<Children>("gtk_container_get_children");
    const auto freeList = ToolkitFunction<void (*)(ListNode*)>("g_list_free");
    if (widget == nullptr || toolbarType == nullptr || containerType == nullptr || isA == nullptr ||
        children == nullptr || freeList == nullptr) {
        return nullptr;
    }
    if (isA(widget, toolbarType()) != 0) return widget;
    if (isA(widget, containerType()) == 0) return nullptr;
    void* found = nullptr;
    ListNode* list = children(widget);
    for (ListNode* node = list; node != nullptr && found == nullptr; node = node->next) found = ToolkitToolbar(node->data);
    freeList(list);
    return found;
}

}  // namespace

void* ToolkitToolItem(wxToolBar& bar, int pos) {
    using NthItem = void* (*)(void*, int);
    const auto nth = ToolkitFunction<NthItem>("gtk_toolbar_get_nth_item");
    void* toolbar = ToolkitToolbar(bar.GetHandle());
    return nth != nullptr && toolbar != nullptr ? nth(toolbar, pos) : nullptr;
}

bool ShownInBar(void* item) {
    using ChildVisible = int (*)(void*);
    const auto visible = ToolkitFunction<ChildVisible>("gtk_widget_get_child_visible");
    return visible != nullptr && visible(item) != 0;
}

OverflowLook LookAtOverflowMenu(wxToolBar& bar) {
    using AllocatedWidth = int (*)(void*);
    using ProxyItem = void* (*)(void*);
    using ItemLabel = const char* (*)(void*);
    const auto allocated = ToolkitFunction<AllocatedWidth>("gtk_widget_get_allocated_width");
    const auto proxyOf = ToolkitFunction<ProxyItem>("gtk_tool_item_retrieve_proxy_menu_item");
    const auto labelOf = ToolkitFunction<ItemLabel>("gtk_menu_item_get_label");
    OverflowLook look;
    void* toolbar = ToolkitToolbar(bar.GetHandle());
    if (allocated == nullptr || proxyOf == nullptr || labelOf == nullptr || toolbar == nullptr) {
        look.unnamed.push_back("(no toolkit)");
        return look;
    }
    // The toolkit lays the bar out at its new width (within a bound: a bar that never fits is
    // read as it is).
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    RunEventsUntil([&] { return allocated(toolbar) <= bar.GetSize().x || std::chrono::steady_clock::now() >= end; });
    for (int pos = 0; pos < static_cast<int>(bar.GetToolsCount()); ++pos) {
        const wxToolBarToolBase* tool = bar.GetToolByPos(pos);
        void* item = ToolkitToolItem(bar, pos);
        if (tool == nullptr || tool->IsSeparator() || item == nullptr || ShownInBar(item)) continue;
        ++look.overflowed;
        void* row = proxyOf(item);
        const char* label = row != nullptr ? labelOf(row) : nullptr;
        const bool named = label != nullptr && *label != '\0';
        if (tool->IsButton() ? !named : row != nullptr) {
            look.unnamed.push_back(std::to_string(tool->GetId()) + (tool->IsButton() ? "" : " (control)"));
        }
    }
    return look;
}

}  // namespace kx::testing
