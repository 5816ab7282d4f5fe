// The check that a shown window lays out its controls as a user needs them: every shown control
// at least as large as it asks to be, wholly inside its parent's client area, and OK and
// キャンセル (or はい and いいえ) in the desktop's order.
#pragma once

#include <string>
#include <vector>

class wxWindow;

namespace kx::testing {

/// The faults of top's layout, one line each (empty when there is none): a shown control smaller
/// than its best size, or reaching outside the client area of its parent; an OK button left of
/// the キャンセル button in its row (the desktop puts キャンセル first), and in a question that
/// answers only Yes or No, a Yes button left of the No button. Top-level children
/// (other dialogs) are not looked into. Controls whose best size follows their contents (lists,
/// trees, multi-line edits, scrolled and custom-drawn windows) are only held to their minimum.
[[nodiscard]] std::vector<std::string> LayoutFaults(wxWindow& top);

/// Waits (bounded) until top is shown with its size settled, so that its layout can be looked at.
void WaitUntilLaidOut(wxWindow& top);

}  // namespace kx::testing

#include <wx/modalhook.h>

#include <functional>
#include <map>

class wxDialog;

namespace kx::testing {

/// Looks at the layout of every modal dialog the program opens while it lives: once the dialog
/// shows, its faults are kept under its name (with those of its labels, group boxes' included,
/// whose access key does not take the keys to one control, inside the box for a group box, or
/// presses a button), `pages` turns its further pages (a wizard's Next;
/// false when there is none), `within` may open the dialogs it leads to (or close the dialog its
/// own way), and the dialog is closed by its Cancel button. The desktop's own choosers and message boxes are answered with `answer`
/// and not looked into.
class LayoutInspector : public wxModalDialogHook {
public:
    LayoutInspector() { Register(); }
    ~LayoutInspector() override { Unregister(); }

    /// Faults by dialog ("class: title", with " page N" for the pages after the first).
    std::map<std::string, std::vector<std::string>> faults;
    /// The dialogs and pages looked at, in order, named as their faults are.
    std::vector<std::string> seen;
    /// The messages of the message boxes answered.
    std::vector<std::string> messages;
    std::function<bool(wxDialog&)> pages;
    std::function<void(wxDialog&)> within;
    int answer = wxID_CANCEL;
    /// Where each dialog and page is kept as a picture of the screen (PNG); none when empty.
    std::string screenshots;

    /// Every fault, one line each, under its dialog.
    [[nodiscard]] std::string Report() const;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    void Inspect(wxDialog& dialog);
};

/// Closes dialog as its Cancel button does (or ends it with wxID_CANCEL when it has none).
void CancelDialog(wxDialog& dialog);

}  // namespace kx::testing
