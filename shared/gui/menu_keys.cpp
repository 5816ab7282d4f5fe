#include "gui/menu_keys.h"

#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textentry.h>

#include <memory>
#include <vector>

#include "gui/gtk_calls.h"
#include "gui/label_access_keys.h"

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

}  // namespace

bool OpenMenuOfAccessKey(wxFrame& frame, wxKeyEvent& event) {
    wxMenuBar* bar = frame.GetMenuBar();
    const int key = event.GetKeyCode();
    if (bar == nullptr || !event.AltDown() || event.ControlDown() || event.MetaDown() || key <= ' ' || key >= 127) {
        return false;
    }
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) {
        if (AccessKeyOf(bar->GetMenuLabel(i)) != wxToupper(key)) continue;
        using Activate = int (*)(void*, int);
        const auto activate = ToolkitFunction<Activate>("gtk_widget_mnemonic_activate");
        wxMenu* menu = bar->GetMenu(i);
        if (!bar->IsEnabledTop(i) || activate == nullptr || menu == nullptr || menu->m_owner == nullptr) return false;
        event.Skip(false);
        // The title's own activation, not the window's turn-taking among its access keys.
        activate(menu->m_owner, 0);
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
