// The edit of the titles and texts that are HTML fragments, with its tag menu.
#pragma once

#include <wx/textctrl.h>

#include <string>

namespace kx {

class CKXAuthorApp;
class KXMessageEvent;
struct TagPair;

/// An edit whose right-click menu wraps the selection in HTML tags, sets a size or a colour and
/// takes formatting tags out again. The menu's commands go to the form, which hands them back
/// to the focused edit; the edit then rewrites its text. A single-line edit reports the new
/// text as a change of its own, a multi-line one does not (its form stores it).
class CTagEdit : public wxTextCtrl {
public:
    CTagEdit(wxWindow* parent, wxWindowID id, CKXAuthorApp& app, long style = 0);

    /// Wraps the selection (or the whole text) in tags; the same text stays selected.
    void InsertTags(const TagPair& tags);
    /// One of the fourteen style commands; any other command does nothing.
    void WrapSelection(int command);
    /// "<font size=\"n\">" .. "</font>".
    void OnFontSize(int size);
    /// Takes the formatting tags out of the whole text (asks first when there are more than two,
    /// beeps when there are none).
    void RemoveTags();

    /// 1 after WM_TAG_EDIT_MENU: the next context menu is the standard edit menu.
    int m_bStandardMenu = 0;

private:
    void OnCommand(wxCommandEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnTagEditMenu(KXMessageEvent& event);
    /// The colour dialog with the application's custom colours; false when cancelled.
    bool ChooseColour(std::uint32_t& colorRef);
    /// Puts a rewritten text into the edit.
    void ReplaceText(const std::string& cp932);

    CKXAuthorApp& m_app;
};

}  // namespace kx
