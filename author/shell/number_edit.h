// The edits that take only the characters of a whole or a decimal number as they are typed.
#pragma once

#include <wx/textctrl.h>

#include <string_view>

class wxSpinButton;

namespace kx {

/// An edit that beeps at and drops every typed character outside its set; backspace and
/// anything typed with Ctrl or Alt held pass, so the clipboard keys and the access keys of the
/// menus and buttons work from it. Pasted text and text set by the program are not filtered;
/// range checks belong to the owning form. Tab, Return and Escape keep their dialog meaning
/// (they never reach the edit as characters).
class CFilteredEdit : public wxTextCtrl {
public:
    CFilteredEdit(wxWindow* parent, wxWindowID id, std::string_view allowed);

private:
    void OnChar(wxKeyEvent& event);

    std::string_view m_allowed;
};

/// Digits only ("1234567890"), with an up-down control beside it when one is made for it.
class CNumberEdit : public CFilteredEdit {
public:
    CNumberEdit(wxWindow* parent, wxWindowID id);

    /// Makes the up-down control of this edit on parent (spinId, from lowest to highest). The
    /// control steps from the number the edit shows, however the number came there (typed, set
    /// by the program with or without a change event): the two always agree, the control
    /// holding the edit's number brought into its range. A step sets the edit's text as typing
    /// does (the edit's change event follows). Only a step moves the control: keys typed while it
    /// has the focus, and the focus leaving it, leave its number as it was.
    wxSpinButton* MakeSpin(wxWindow* parent, int spinId, int lowest, int highest);
    /// The up-down control made for this edit; null when there is none.
    [[nodiscard]] wxSpinButton* GetSpin() const { return m_spin; }

protected:
    void DoSetValue(const wxString& value, int flags) override;
    bool TryBefore(wxEvent& event) override;

private:
    /// Puts the edit's number, brought into the control's range, into the up-down control.
    void FollowText();

    wxSpinButton* m_spin = nullptr;
};

/// Digits and points ("1234567890."), any number of points.
class CDecimalEdit : public CFilteredEdit {
public:
    CDecimalEdit(wxWindow* parent, wxWindowID id);
};

}  // namespace kx
