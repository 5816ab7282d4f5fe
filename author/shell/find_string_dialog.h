// The find string dialog of the text search and the find command that runs it.
#pragma once

#include <wx/dialog.h>

#include <string>

class wxButton;
class wxComboBox;

namespace kx {

class CKXAuthorApp;
class CKXAuthorDoc;

/// The modal dialog "文字列の検索" that asks for the text to search the material for. Its combo
/// box offers the last 16 texts searched for (the newest shown at the start); OK is enabled only
/// while the box holds text. OK remembers the text as the newest (RememberFindText) and sets
/// m_strText; Cancel changes nothing.
class CFindStringDlg : public wxDialog {
public:
    /// The dialog over parent (null: the program's main window), filled from the remembered
    /// texts of app's profile. Not shown yet.
    CFindStringDlg(CKXAuthorApp& app, wxWindow* parent);

    /// The text in the box changed: OK follows whether it is empty.
    void OnEditChange();
    /// OK: the text remembered and kept in m_strText, the dialog ended with wxID_OK. Does
    /// nothing while the box is empty.
    void OnOK();

    [[nodiscard]] wxComboBox* GetTextBox() const { return m_comboText; }
    [[nodiscard]] wxButton* GetOKButton() const { return m_okButton; }

    /// The text searched for (CP932), set by OK.
    std::string m_strText;

private:
    void OnInitDialog();

    CKXAuthorApp* m_pApp;
    wxComboBox* m_comboText = nullptr;
    wxButton* m_okButton = nullptr;
    int m_bToolTipCreated = 0;
};

/// The command "検索(&S)教材ツリー": asks for the text with CFindStringDlg; on OK searches the
/// material of doc for it (FindTextInMaterial), which fills the find list and tells the main
/// window. Cancel ends the command without anything else.
void OnEditTreeFind(CKXAuthorDoc& doc);

}  // namespace kx
