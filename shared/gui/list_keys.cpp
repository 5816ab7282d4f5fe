#include "gui/list_keys.h"

#include <wx/event.h>
#include <wx/listbox.h>
#include <wx/toplevel.h>

#include <utility>

#include "gui/gtk_calls.h"

#include <gtk/gtk.h>

namespace kx {

void KeepReturnFromTheDefaultButton(wxListBox& list) {
    // The toolkit's window presses its focused control in place of the default button when that
    // control takes the default itself; the list's view does nothing when pressed so.
    if (list.m_treeview != nullptr) gtk_widget_set_receives_default(GTK_WIDGET(list.m_treeview), TRUE);
}

void PressTheDefaultButtonAtReturn(wxListBox& list) {
    list.Bind(wxEVT_KEY_DOWN, [&list](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.HasAnyModifiers()) {
            event.Skip();
            return;
        }
        wxWindow* top = wxGetTopLevelParent(&list);
        if (top != nullptr) static_cast<void>(ActivateToolkitDefaultButton(top->GetHandle()));
    });
}

void OnRowDoubleClickedOrSpace(wxListBox& list, std::function<void()> choose, ReturnInList returnKey) {
    if (returnKey == ReturnInList::PressesNothing) {
        KeepReturnFromTheDefaultButton(list);
    } else {
        PressTheDefaultButtonAtReturn(list);
    }
    list.Bind(wxEVT_LISTBOX_DCLICK, [choose = std::move(choose)](wxCommandEvent&) {
        if (!ToolkitEventIsEnterKey()) choose();
    });
}

void OnRowActivated(wxListBox& list, std::function<void()> act) {
    KeepReturnFromTheDefaultButton(list);
    list.Bind(wxEVT_LISTBOX_DCLICK, [&list, act = std::move(act)](wxCommandEvent&) {
        // Put off until the toolkit has handled the key, the list having the keys meanwhile; the
        // call goes with the list if the window closes first.
        if (ToolkitEventIsEnterKey()) {
            list.CallAfter(act);
        } else {
            act();
        }
    });
}

}  // namespace kx
