// The main window's keys that no menu item carries: Alt+F5 (the preview at the tree's item),
// Shift+F1 (the help page of the item's kind), Ctrl+Tab (the item selected before), F6 and
// Shift+F6 (the next and the previous pane), and Tab and Shift+Tab round the tree and the form.
// A GTK menu cannot carry a Tab accelerator, and the window's own table is asked before the
// focused control (a text box, the tree) takes the key.
// The menus' own keys reach their commands from every control of the form.
#include <wx/accel.h>

#include <iterator>

#include "document/kx_author_app.h"
#include "gui/gtk_calls.h"
#include "gui/keys_without_focus.h"
#include "gui/menu_keys.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/pane_tab_order.h"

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
    // A key pressed while no control has the keys (the form that had them went) still moves
    // among the panes.
    PassKeysWithoutFocusToWindow(*this);
}

void CMainFrame::OnFormMenuKey(wxKeyEvent& event) {
    event.Skip();
    // A key typed as soon as the window shows, before the program was idle, finds the first
    // form in its pane: a Tab from the tree goes into it, and the letters after it follow.
    PutFormAwaitingShow();
    // Every key acts on the form as the author sees it. A form of another kind put in its pane
    // at a key typed ahead takes its place on the screen only at the toolkit's next frame: it is
    // laid out before the key goes on, so that End typed into its text box goes to the end of the
    // text the box shows, not of a line the box has not yet measured.
    if (m_pFormView != nullptr) static_cast<void>(LayOutToolkitWindowNow(m_pFormView->GetHandle()));
    // Tab and Shift+Tab go round the tree and the form, whatever the form's state: one put in its
    // pane at a key typed ahead takes its place in the toolkit's order before the toolkit steps
    // the key. The preview's page is no stop of that order (the author clicks into it).
    if (m_pFormView != nullptr && ToolkitEventIsTabKey()) PutTabOrderInPlace(*m_pFormView);
    // Alt and a letter of the menu bar opens its menu from every pane, although a form's
    // control shows the same letter.
    if (OpenMenuOfAccessKey(*this, event)) return;
    // The toolkit gives a key to the focused control before the menus, and a list takes some
    // of the menus' keys for its own moves (Ctrl+N and Ctrl+P step its cursor, Ctrl+arrows move
    // it without selecting): in the form such a key goes to its menu command first, as from
    // the form's other controls. Text boxes keep their editing keys; the window's own table
    // (F6, Ctrl+Tab, ...) is asked before any control anyway.
    auto* control = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (control == nullptr || m_pFormView == nullptr || PaneOf(control) != m_pFormView) return;
    RunMenuCommandOfKey(*this, event);
}

void CMainFrame::OnNextPane(wxCommandEvent&) {
    // The tree and the form share the upper row's splitter, so either key moves from one to the
    // other; from the preview below, the focus goes up to the tree.
    wxWindow* pane = PaneOf(wxWindow::FindFocus());
    if (pane == nullptr) pane = m_pActivePane;
    MakeActivePane(pane == m_pLeftView ? m_pFormView : m_pLeftView);
}

}  // namespace kx
