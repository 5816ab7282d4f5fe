#include "shell/window_focus.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include <gtk/gtk.h>

namespace kx {
namespace {

/// The toolkit widget that takes the keys for window, as the toolkit's SetFocus picks it.
GtkWidget* FocusWidgetOf(wxWindow& window) {
    return window.m_wxwindow != nullptr ? window.m_wxwindow : window.m_focusWidget;
}

/// Whether the toolkit lets widget take the keyboard focus.
bool WidgetCanFocus(GtkWidget* widget) { return widget != nullptr && gtk_widget_get_can_focus(widget); }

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
    if (target == nullptr) return false;
    gtk_window_set_focus(GTK_WINDOW(top->m_widget), FocusWidgetOf(*target));
    return true;
}

}  // namespace kx
