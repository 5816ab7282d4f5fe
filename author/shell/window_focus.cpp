#include "shell/window_focus.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include "gui/gtk_calls.h"

namespace kx {
namespace {

/// The toolkit widget that takes the keys for window, as the toolkit's SetFocus picks it.
void* FocusWidgetOf(wxWindow& window) {
    return window.m_wxwindow != nullptr ? static_cast<void*>(window.m_wxwindow) : static_cast<void*>(window.m_focusWidget);
}

/// Whether the toolkit lets widget take the keyboard focus.
bool WidgetCanFocus(void* widget) {
    using CanFocus = int (*)(void*);
    const auto canFocus = ToolkitFunction<CanFocus>("gtk_widget_get_can_focus");
    return widget != nullptr && canFocus != nullptr && canFocus(widget) != 0;
}

/// window, or the first control in it that can take the focus now; null when none can.
wxWindow* FocusTarget(wxWindow& window) {
    if (!window.IsShownOnScreen() || !window.IsEnabled()) return nullptr;
    if (WidgetCanFocus(FocusWidgetOf(window)) && window.CanAcceptFocus()) return &window;
    for (wxWindow* child : window.GetChildren()) {
        if (child->IsTopLevel()) continue;
        if (wxWindow* target = FocusTarget(*child)) return target;
    }
    return nullptr;
}

}  // namespace

bool FocusWithinItsWindow(wxWindow& control) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(&control));
    if (top == nullptr || top->IsActive()) {
        if (!control.IsShownOnScreen() || !control.IsEnabled()) return false;
        control.SetFocus();
        return true;
    }
    wxWindow* target = FocusTarget(control);
    using SetWindowFocus = void (*)(void*, void*);
    const auto setFocus = ToolkitFunction<SetWindowFocus>("gtk_window_set_focus");
    if (target == nullptr || setFocus == nullptr) return false;
    setFocus(top->m_widget, FocusWidgetOf(*target));
    return true;
}

bool AnotherWindowIsActive(const wxWindow& window) {
    const wxWindow* own = wxGetTopLevelParent(const_cast<wxWindow*>(&window));
    for (wxWindow* other : wxTopLevelWindows) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(other);
        if (top != nullptr && top != own && top->IsShown() && top->IsActive()) return true;
    }
    return false;
}

}  // namespace kx
