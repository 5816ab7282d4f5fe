// The property-page commands of the main window: the previous, next, first, last and previously
// selected item. The selection moves in the tree, and the form follows it.
#include "document/kx_author_app.h"
#include "document/kx_message_ids.h"
#include "gui/menu_keys.h"
#include "shell/command_ids.h"
#include "shell/handled_commands.h"
#include "shell/kx_message_event.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"

namespace kx {

void CMainFrame::BindPageCommands() {
    RegisterHandledCommands({ID_EDIT_PROPERTY_PREV, ID_EDIT_PROPERTY_NEXT, ID_EDIT_PROPERTY_FIRST,
                             ID_EDIT_PROPERTY_LAST, ID_EDIT_PROPERTY_RECENT});
    Bind(wxEVT_MENU, &CMainFrame::OnPropertyPage, this, ID_EDIT_PROPERTY_PREV);
    Bind(wxEVT_MENU, &CMainFrame::OnPropertyPage, this, ID_EDIT_PROPERTY_NEXT);
    Bind(wxEVT_MENU, &CMainFrame::OnPropertyPage, this, ID_EDIT_PROPERTY_FIRST);
    Bind(wxEVT_MENU, &CMainFrame::OnPropertyPage, this, ID_EDIT_PROPERTY_LAST);
    Bind(wxEVT_MENU, &CMainFrame::OnPropertyPage, this, ID_EDIT_PROPERTY_RECENT);
}

void CMainFrame::OnPropertyPage(wxCommandEvent& event) {
    // Ctrl+Tab reaches here even while its menu item is greyed out (no item before this one).
    if (event.GetId() == ID_EDIT_PROPERTY_RECENT && !IsCommandEnabledNow(*this, event.GetId())) return;
    // The form that asked (its wheel, its context menu) goes with the page it leaves: the page
    // turns once its handler has returned.
    CallAfter(&CMainFrame::TurnPropertyPage, event.GetId());
}

void CMainFrame::TurnPropertyPage(int command) {
    wxEvtHandler& frame = *GetEventHandler();
    switch (command) {
        case ID_EDIT_PROPERTY_PREV:
            SendKXMessage(frame, WM_KX_SELECT_PREV_ITEM, 0, 0);  // any kind
            break;
        case ID_EDIT_PROPERTY_NEXT:
            SendKXMessage(frame, WM_KX_SELECT_NEXT_ITEM, 0, 0);
            break;
        case ID_EDIT_PROPERTY_FIRST:
            SendKXMessage(*m_pLeftView->GetEventHandler(), WM_COMMAND, ID_TREE_SELECT_FIRST, 0);
            break;
        case ID_EDIT_PROPERTY_LAST:
            SendKXMessage(*m_pLeftView->GetEventHandler(), WM_COMMAND, ID_TREE_SELECT_LAST, 0);
            break;
        case ID_EDIT_PROPERTY_RECENT:
            // The frame's own handling activates the form and writes the caption.
            SendKXMessage(frame, WM_KX_SELECT_ITEM, static_cast<std::uintptr_t>(m_pApp->m_nPrevItemNo), 0);
            return;
        default:
            return;
    }
    UpdateTitle(true);
}

}  // namespace kx
