#include "gui/menu_keys.h"

#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textentry.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "gui/gtk_calls.h"
#include "gui/label_access_keys.h"

#include <gtk/gtk.h>

namespace kx {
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

/// The item of bar whose key event is; null when there is none.
wxMenuItem* MenuItemOfKey(const wxMenuBar& bar, const wxKeyEvent& event) {
    std::vector<wxAcceleratorEntry> keys;
    for (std::size_t i = 0; i < bar.GetMenuCount(); ++i) CollectMenuKeys(*bar.GetMenu(i), keys);
    const int command = wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()).GetCommand(event);
    return command == -1 ? nullptr : bar.FindItem(command);
}

/// For each open toolkit menu, the entry its last shared letter selected.
std::map<void*, void*>& PickedByLetter() {
    static std::map<void*, void*> picked;
    return picked;
}

/// A key pressed in the open menu (its toolkit menu, data the wxMenu): a letter that entries of
/// the menu share selects the next of them after the one selected (the first when none of them
/// is) and stops there.
gboolean OnKeyInMenu(GtkWidget* toolkitMenu, const GdkEventKey* event, gpointer data) {
    if (event == nullptr) return FALSE;
    // Ctrl, Alt (Mod1) and the logo key (Super, Meta) make the letter no access key.
    if ((event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_META_MASK)) != 0) return FALSE;
    const unsigned key = event->keyval;
    if (key <= ' ' || key >= 127) return FALSE;
    const auto* menu = static_cast<const wxMenu*>(data);
    std::vector<void*> sharing;
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (!item->IsSeparator() && AccessKeyOf(item->GetItemLabel()) == wxToupper(static_cast<int>(key))) {
            sharing.push_back(item->GetMenuItem());
        }
    }
    if (sharing.size() < 2) return FALSE;
    // The first press of the letter since the menu opened picks the first entry (the menu may
    // have selected it already as it opened), each next one the entry after the one picked
    // before (a disabled entry is picked, though the menu does not show it selected).
    void*& picked = PickedByLetter()[toolkitMenu];
    const auto before = std::find(sharing.begin(), sharing.end(), picked);
    picked = before == sharing.end() || std::next(before) == sharing.end() ? sharing.front() : *std::next(before);
    gtk_menu_shell_select_item(GTK_MENU_SHELL(toolkitMenu), GTK_WIDGET(picked));
    return TRUE;
}

/// The menu closed: the letters start again from the first entry.
void OnMenuHidden(void* toolkitMenu, void*) { PickedByLetter().erase(toolkitMenu); }

/// Lets the shared letters of menu and of its sub-menus take turns.
void LetSharedAccessKeysTakeTurns(wxMenu& menu) {
    if (menu.m_menu != nullptr && MarkToolkitObjectOnce(menu.m_menu, "kx-shared-access-keys")) {
        static_cast<void>(ConnectToolkitSignal(menu.m_menu, "key-press-event", &OnKeyInMenu, &menu));
        static_cast<void>(ConnectToolkitSignal(menu.m_menu, "hide", &OnMenuHidden, nullptr));
    }
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (wxMenu* sub = item->GetSubMenu()) LetSharedAccessKeysTakeTurns(*sub);
    }
}

}  // namespace

void LetSharedAccessKeysTakeTurns(wxMenuBar& bar) {
    for (std::size_t i = 0; i < bar.GetMenuCount(); ++i) {
        if (wxMenu* menu = bar.GetMenu(i)) LetSharedAccessKeysTakeTurns(*menu);
    }
}

bool OpenMenuOfAccessKey(wxFrame& frame, wxKeyEvent& event) {
    wxMenuBar* bar = frame.GetMenuBar();
    const int key = event.GetKeyCode();
    if (bar == nullptr || !event.AltDown() || event.ControlDown() || event.MetaDown() || key <= ' ' || key >= 127) {
        return false;
    }
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) {
        if (AccessKeyOf(bar->GetMenuLabel(i)) != wxToupper(key)) continue;
        wxMenu* menu = bar->GetMenu(i);
        if (!bar->IsEnabledTop(i) || menu == nullptr || menu->m_owner == nullptr) return false;
        event.Skip(false);
        // The title's own activation, not the window's turn-taking among its access keys.
        gtk_widget_mnemonic_activate(menu->m_owner, FALSE);
        return true;
    }
    return false;
}

bool IsCommandEnabledNow(wxWindow& window, int command) {
    wxUpdateUIEvent state(command);
    state.SetEventObject(&window);
    window.ProcessWindowEvent(state);
    return !state.GetSetEnabled() || state.GetEnabled();
}

bool RunMenuCommandOfKey(wxFrame& frame, wxKeyEvent& event) {
    auto* control = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (control == nullptr || dynamic_cast<wxTextEntry*>(control) != nullptr || frame.GetMenuBar() == nullptr) {
        return false;
    }
    if (const wxAcceleratorTable* own = frame.GetAcceleratorTable(); own != nullptr && own->GetCommand(event) != -1) {
        return false;
    }
    wxMenuItem* item = MenuItemOfKey(*frame.GetMenuBar(), event);
    if (item == nullptr || !IsCommandEnabledNow(frame, item->GetId())) return false;
    event.Skip(false);
    if (item->IsCheck()) item->Check(!item->IsChecked());
    if (item->IsRadio()) item->Check(true);
    item->GetMenu()->SendEvent(item->GetId(), item->IsCheckable() ? static_cast<int>(item->IsChecked()) : -1);
    return true;
}

}  // namespace kx
