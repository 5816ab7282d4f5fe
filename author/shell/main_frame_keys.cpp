// The main window's keys that no menu item carries: Alt+F5 (the preview at the tree's item),
// Shift+F1 (the help page of the item's kind), Ctrl+Tab (the item selected before), and F6 and
// Shift+F6 (the next and the previous pane). A GTK menu cannot carry a Tab accelerator, and the
// window's own table is asked before the focused control (a text box, the tree) takes the key.
// The menus' own keys reach their commands from every control of the form.
#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/textentry.h>

#include <iterator>
#include <memory>
#include <vector>

#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"

namespace kx {

void CMainFrame::InstallAccelerators() {
    wxAcceleratorEntry keys[] = {
        {wxACCEL_ALT, WXK_F5, ID_VIEW_PREVIEW},
        {wxACCEL_SHIFT, WXK_F1, ID_CONTEXT_HELP},
        {wxACCEL_CTRL, WXK_TAB, ID_EDIT_PROPERTY_RECENT},
        {wxACCEL_NORMAL, WXK_F6, ID_NEXT_PANE},
        {wxACCEL_SHIFT, WXK_F6, ID_PREV_PANE},
    };
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));
    Bind(wxEVT_MENU, &CMainFrame::OnNextPane, this, ID_NEXT_PANE, ID_PREV_PANE);
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnFormMenuKey, this);
}

namespace {

/// Adds the keys of menu's items and of its sub-menus' items to keys, each with its command.
void CollectMenuKeys(const wxMenu& menu, std::vector<wxAcceleratorEntry>& keys) {
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (const wxMenu* sub = item->GetSubMenu()) {
            CollectMenuKeys(*sub, keys);
            continue;
        }
        const std::unique_ptr<wxAcceleratorEntry> key(item->GetAccel());
        if (key && key->IsOk()) keys.emplace_back(key->GetFlags(), key->GetKeyCode(), item->GetId());
    }
}

}  // namespace

void CMainFrame::OnFormMenuKey(wxKeyEvent& event) {
    event.Skip();
    // The toolkit gives a key to the focused control before the menus, and a list takes some
    // of the menus' keys for its own moves (Ctrl+N and Ctrl+P step its cursor, Ctrl+arrows move
    // it without selecting): in the form such a key goes to its menu command first, as from
    // the form's other controls. Text boxes keep their editing keys; the window's own table
    // (F6, Ctrl+Tab, ...) is asked before any control anyway.
    auto* control = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (control == nullptr || m_pFormView == nullptr || PaneOf(control) != m_pFormView) return;
    if (dynamic_cast<wxTextEntry*>(control) != nullptr || GetMenuBar() == nullptr) return;
    if (const wxAcceleratorTable* own = GetAcceleratorTable(); own != nullptr && own->GetCommand(event) != -1) return;
    std::vector<wxAcceleratorEntry> keys;
    for (std::size_t i = 0; i < GetMenuBar()->GetMenuCount(); ++i) CollectMenuKeys(*GetMenuBar()->GetMenu(i), keys);
    const int command = wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()).GetCommand(event);
    wxMenuItem* item = command == -1 ? nullptr : GetMenuBar()->FindItem(command);
    // A command that is disabled now leaves the key to the control, as its menu item does.
    if (item == nullptr || !IsCommandEnabledNow(item->GetId())) return;
    event.Skip(false);
    // As the menu does: a check item turns over, a radio item is chosen.
    if (item->IsCheck()) item->Check(!item->IsChecked());
    if (item->IsRadio()) item->Check(true);
    item->GetMenu()->SendEvent(item->GetId(), item->IsCheckable() ? static_cast<int>(item->IsChecked()) : -1);
}

void CMainFrame::OnNextPane(wxCommandEvent&) {
    // The tree and the form share the upper row's splitter, so either key moves from one to the
    // other; from the preview below, the focus goes up to the tree.
    wxWindow* pane = PaneOf(wxWindow::FindFocus());
    if (pane == nullptr) pane = m_pActivePane;
    MakeActivePane(pane == m_pLeftView ? m_pFormView : m_pLeftView);
}

bool CMainFrame::IsCommandEnabledNow(int command) {
    wxUpdateUIEvent state(command);
    state.SetEventObject(this);
    ProcessWindowEvent(state);
    return !state.GetSetEnabled() || state.GetEnabled();
}

}  // namespace kx
