// The Error Report window: the lines of the last check run before an output, and the jump from
// a line to the item it is about.
#pragma once

#include <wx/dialog.h>

#include <functional>

class wxButton;
class wxListBox;

namespace kx {

class CKXAuthorApp;
class CKXAuthorDoc;

/// The modeless window "エラー レポート - Kexomind Author" listing the application's error list,
/// one line per entry in list order. Jump (the button, Enter or a double click on a line)
/// selects the line's item in the tree and shows its form; a line whose item no longer exists
/// beeps and changes nothing. Close (the button, Esc or the close box) keeps the window's
/// top-left corner in the profile, where the next report opens. The lines do not follow later
/// edits of the material. The main window makes, replaces and closes it (ShowErrorReportFor).
class CErrorReportDialog : public wxDialog {
public:
    /// Binds the window to the application's error list and to doc (may be null: Jump then does
    /// nothing). No window yet.
    CErrorReportDialog(CKXAuthorApp& app, CKXAuthorDoc* doc);

    /// Makes the window, owned by owner so that it goes with the main window, at its stored
    /// place with the lines of the error list, the first selected, and shows it. False when the
    /// window could not be made.
    bool Create(wxWindow* owner);

    /// Jump: selects the item of the selected line, or beeps when it no longer exists.
    void OnOK();
    /// Close: the idle prompt, the window's place stored, the window destroyed.
    void OnCancel();

    /// How the window beeps (the system's beep unless set).
    void SetBeep(std::function<void()> beep) { m_beep = std::move(beep); }

    [[nodiscard]] wxListBox* GetList() const { return m_listBox; }
    [[nodiscard]] wxButton* GetJumpButton() const { return m_jumpButton; }

private:
    void OnInitDialog();

    CKXAuthorApp* m_pApp;
    CKXAuthorDoc* m_pDocument;
    wxListBox* m_listBox = nullptr;
    wxButton* m_jumpButton = nullptr;
    int m_bToolTipsCreated = 0;
    std::function<void()> m_beep;
};

/// The Error Report window open over owner, not one on its way out; null when there is none.
[[nodiscard]] CErrorReportDialog* FindErrorReportWindow(const wxWindow& owner);

/// What the main window does with WM_KX_SHOW_ERROR_REPORT: the open report window goes; unless
/// closeOnly, an empty error list puts the idle prompt into the status bar, and a list with lines
/// raises the alert "入力エラーが%d箇所あります。" (beep, 500 ms) and opens a new window for doc
/// over owner. The window exists when this returns.
void ShowErrorReportFor(wxWindow& owner, CKXAuthorApp& app, CKXAuthorDoc* doc, bool closeOnly);

}  // namespace kx
