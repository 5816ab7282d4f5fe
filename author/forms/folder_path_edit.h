// The edit of a folder or file path whose context menu inserts the P2P folders of the settings.
#pragma once

#include <wx/textctrl.h>

namespace kx {

class KXMessageEvent;

/// The commands of its context menu (menu 150 "EDIT_UNC"); the owning form carries them out.
inline constexpr int ID_EDIT_INSERT_P2P_DB_FOLDER = 32906;
inline constexpr int ID_EDIT_INSERT_P2P_FOLDER = 32953;

/// A single-line edit whose context menu offers "編集(&E)..." (the toolkit's own edit menu, shown
/// once at the next request) and the insertion of the P2P management database's share and of
/// the P2P save folder. A menu asked for from the keyboard opens at the edit's lower-left corner.
class CFolderPathEdit : public wxTextCtrl {
public:
    CFolderPathEdit(wxWindow* parent, wxWindowID id);

    /// folder into the edit as the author would insert it: the whole text when the edit is
    /// empty, else in place of the selection (at the caret without one), undoably.
    void InsertFolder(const wxString& folder);

    /// 1 after WM_TAG_EDIT_MENU: the next context menu request shows the standard menu.
    int m_bStandardMenuNext = 0;

private:
    void OnContextMenu(wxContextMenuEvent& event);
    void OnTagEditMenu(KXMessageEvent& event);
};

}  // namespace kx
