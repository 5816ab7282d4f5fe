#include "shell/pane_tab_order.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include "shell/window_focus.h"

namespace kx {
namespace {

/// Puts the toolkit's focus chains of window and the containers in it in the order their
/// controls were made, as the toolkit does at its next idle time: until then the toolkit orders
/// them by their places, which a form just made does not have yet.
void SetTabOrderNow(wxWindow& window) {
    window.OnInternalIdle();
    for (wxWindow* child : window.GetChildren()) {
        if (!child->IsTopLevel()) SetTabOrderNow(*child);
    }
}

bool Within(GtkWidget* widget, wxWindow& pane) {
    GtkWidget* outer = pane.GetHandle();
    return widget != nullptr && outer != nullptr && (widget == outer || gtk_widget_is_ancestor(widget, outer));
}

/// Whether widget takes a Tab as text (a text box made to hold tabs).
bool TakesTabAsText(GtkWidget* widget) {
    return GTK_IS_TEXT_VIEW(widget) && gtk_text_view_get_accepts_tab(GTK_TEXT_VIEW(widget));
}

}  // namespace

bool StepKeysAmongPanes(wxWindow& tree, wxWindow& form, bool backward) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(&form));
    if (top == nullptr || !GTK_IS_WINDOW(top->GetHandle())) return false;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top->GetHandle()));
    const bool inTree = Within(focus, tree);
    const bool inForm = !inTree && Within(focus, form);
    if (!inTree && !inForm) return false;
    if (inForm && TakesTabAsText(focus)) return false;
    SetTabOrderNow(form);
    // Within the form (and into it from the tree), the toolkit's own step: the order of the
    // controls, a group of radio buttons entered at its chosen button.
    const GtkDirectionType direction = backward ? GTK_DIR_TAB_BACKWARD : GTK_DIR_TAB_FORWARD;
    GtkWidget* formWidget = form.GetHandle();
    if (inTree) {
        // A form with no control that takes the keys leaves them in the tree.
        if (formWidget != nullptr && gtk_widget_is_sensitive(formWidget)) {
            static_cast<void>(gtk_widget_child_focus(formWidget, direction));
        }
        return true;
    }
    if (gtk_widget_child_focus(formWidget, direction)) return true;
    // Past the form's last control (or before its first): the tree.
    static_cast<void>(FocusWithinItsWindow(tree));
    return true;
}

}  // namespace kx
