#include "gui/toolkit_input.h"

#include "gui/gtk_calls.h"

namespace kx {
void* StopProgramInput() {
    using New = void* (*)();
    using Call = void (*)(void*);
    const auto create = ToolkitFunction<New>("gtk_invisible_new");
    const auto realize = ToolkitFunction<Call>("gtk_widget_realize");
    const auto grab = ToolkitFunction<Call>("gtk_grab_add");
    const auto destroy = ToolkitFunction<Call>("gtk_widget_destroy");
    if (create == nullptr || realize == nullptr || grab == nullptr || destroy == nullptr) return nullptr;
    // The input is sent to an invisible window of the toolkit's, which must be realized to be
    // sent anything.
    void* invisible = create();
    realize(invisible);
    grab(invisible);
    return invisible;
}

void LetProgramInputGo(void* stop) {
    using Call = void (*)(void*);
    const auto release = ToolkitFunction<Call>("gtk_grab_remove");
    const auto destroy = ToolkitFunction<Call>("gtk_widget_destroy");
    if (release == nullptr || destroy == nullptr || stop == nullptr) return;
    release(stop);
    destroy(stop);
}

void* SetToolkitWindowApart(void* window) {
    using NewGroup = void* (*)();
    using AddWindow = void (*)(void*, void*);
    const auto newGroup = ToolkitFunction<NewGroup>("gtk_window_group_new");
    const auto addWindow = ToolkitFunction<AddWindow>("gtk_window_group_add_window");
    if (newGroup == nullptr || addWindow == nullptr || window == nullptr) return nullptr;
    void* group = newGroup();
    addWindow(group, window);
    return group;
}

void PutToolkitWindowBack(void* window, void* apart) {
    using RemoveWindow = void (*)(void*, void*);
    using GroupOf = void* (*)(void*);
    using Unref = void (*)(void*);
    const auto removeWindow = ToolkitFunction<RemoveWindow>("gtk_window_group_remove_window");
    const auto groupOf = ToolkitFunction<GroupOf>("gtk_window_get_group");
    const auto unref = ToolkitFunction<Unref>("g_object_unref");
    if (removeWindow == nullptr || groupOf == nullptr || unref == nullptr || apart == nullptr) return;
    // Back in the program's group, unless something has moved it on since.
    if (window != nullptr && groupOf(window) == apart) removeWindow(apart, window);
    unref(apart);
}

void KeepToolkitWindowAbove(void* window, void* owner) {
    using SetOwner = void (*)(void*, void*);
    const auto setOwner = ToolkitFunction<SetOwner>("gtk_window_set_transient_for");
    if (setOwner != nullptr && window != nullptr && owner != nullptr && window != owner) setOwner(window, owner);
}

bool IsTopLevelToolkitWindow(void* window) {
    using Check = int (*)(void*);
    const auto type = ToolkitFunction<Check>("gtk_window_get_window_type");
    constexpr int TOPLEVEL = 0;  // GTK_WINDOW_TOPLEVEL; a popup is 1
    return window != nullptr && type != nullptr && type(window) == TOPLEVEL;
}

bool IsPlainToolkitWindow(void* window) {
    using Check = int (*)(void*);
    const auto modal = ToolkitFunction<Check>("gtk_window_get_modal");
    return IsTopLevelToolkitWindow(window) && modal != nullptr && modal(window) == 0;
}

}  // namespace kx
