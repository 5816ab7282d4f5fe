// "指定のページ": the small window with which the author steps through the items of one kind.
#pragma once

#include <wx/dialog.h>

#include <cstdint>

class wxBitmapButton;
class wxComboBox;

namespace kx {

class CKXAuthorApp;

/// The modeless Property Jump window: a combo box chooses an item kind (or "すべて") and the
/// buttons "IDB_BACK" and "IDB_NEXT" select the previous or next item of that kind in the tree,
/// through WM_KX_SELECT_PREV_ITEM and WM_KX_SELECT_NEXT_ITEM to the main window. A button is
/// disabled while there is no item to go to. Closing it posts ID_KX_CLOSE_JUMP to the main
/// window, which destroys it; it keeps its place under "Property Jump" and the kind and
/// direction chosen last for the next window of the program's run.
class CPropertyJumpDlg : public wxDialog {
public:
    /// Makes the window over mainWindow, at its place of last time, and shows it.
    CPropertyJumpDlg(wxWindow& mainWindow, CKXAuthorApp& app);

    /// Enables the buttons by what the tree has before and after its selection and puts the
    /// focus on the button used last (on an enabled control when that one is disabled), without
    /// bringing the window forward. The main window calls it on each new selection.
    void RefreshJump();
    /// Keeps the chosen kind and the window's place, then destroys it.
    bool Destroy() override;

    /// The combo box's lParam of the select messages: MAKELONG(kind, 1), or MAKELONG(0xFFFF, 0)
    /// for "すべて".
    [[nodiscard]] std::intptr_t KindFilter() const;

    [[nodiscard]] wxComboBox* GetKindBox() const { return m_wndKind; }
    [[nodiscard]] wxBitmapButton* GetBackButton() const { return m_btnBack; }
    [[nodiscard]] wxBitmapButton* GetNextButton() const { return m_btnNext; }

private:
    void UpdateButtons();
    void FocusKeyControl();
    [[nodiscard]] bool HasWorkingFocus() const;
    void Step(bool next);
    void OnCancel();

    wxWindow* m_pMainWindow;
    CKXAuthorApp* m_pApp;
    wxBitmapButton* m_btnBack = nullptr;
    wxBitmapButton* m_btnNext = nullptr;
    wxComboBox* m_wndKind = nullptr;
};

/// The Property Jump window open over mainWindow, not one on its way out; null when there is
/// none.
[[nodiscard]] CPropertyJumpDlg* FindPropertyJumpWindow(const wxWindow& mainWindow);

}  // namespace kx
