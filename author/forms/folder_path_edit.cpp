#include "forms/folder_path_edit.h"

#include <wx/menu.h>
#include <wx/utils.h>

#include "document/kx_message_ids.h"
#include "forms/chase_focus_form_view.h"
#include "forms/form_command_ids.h"
#include "shell/kx_message_event.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

/// The first sub-menu of menu 150.
wxMenu* MakeFolderPathMenu() {
    auto* menu = new wxMenu;
    menu->Append(ID_HTML_EDIT, WxLiteral(u8"編集(&E)..."));
    menu->AppendSeparator();
    menu->Append(ID_EDIT_INSERT_P2P_DB_FOLDER, WxLiteral(u8"P2P 管理データベースの格納先フォルダの挿入(&D)"));
    menu->Append(ID_EDIT_INSERT_P2P_FOLDER, WxLiteral(u8"P2P 教材の保存先フォルダの挿入(&K)"));
    return menu;
}

}  // namespace

CFolderPathEdit::CFolderPathEdit(wxWindow* parent, wxWindowID id) : wxTextCtrl(parent, id, wxEmptyString) {
    Bind(wxEVT_CONTEXT_MENU, &CFolderPathEdit::OnContextMenu, this);
    Bind(KX_EVT_MESSAGE, &CFolderPathEdit::OnTagEditMenu, this, static_cast<int>(WM_TAG_EDIT_MENU));
}

void CFolderPathEdit::InsertFolder(const wxString& folder) {
    if (GetValue().empty()) {
        SetValue(folder);
        SetInsertionPointEnd();
    } else {
        WriteText(folder);  // replaces the selection; the edit's own undo takes it back
    }
}

void CFolderPathEdit::OnContextMenu(wxContextMenuEvent& event) {
    const wxPoint point = ContextMenuPoint(*this, event.GetPosition());
    if (m_bStandardMenuNext != 0) {
        m_bStandardMenuNext = 0;
        event.Skip();  // the toolkit's own edit menu
        return;
    }
    // The form that holds the edit carries out the menu's commands.
    wxWindow* owner = OwningForm(this);
    if (owner == nullptr) owner = this;
    wxMenu* menu = MakeFolderPathMenu();
    owner->PopupMenu(menu, owner->ScreenToClient(point));
    delete menu;
}

void CFolderPathEdit::OnTagEditMenu(KXMessageEvent& event) {
    m_bStandardMenuNext = 1;
    event.SetResult(0);
}

}  // namespace kx
