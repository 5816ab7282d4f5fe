// The edits that take only the characters of a whole or a decimal number as they are typed.
#pragma once

#include <wx/textctrl.h>

#include <string_view>

namespace kx {

/// An edit that beeps at and drops every typed character outside its set; backspace and
/// anything typed with Ctrl held pass, so the clipboard keys work. Pasted text and text set by
/// the program are not filtered; range checks belong to the owning form. Tab, Return and
/// Escape keep their dialog meaning (they never reach the edit as characters).
class CFilteredEdit : public wxTextCtrl {
public:
    CFilteredEdit(wxWindow* parent, wxWindowID id, std::string_view allowed);

private:
    void OnChar(wxKeyEvent& event);

    std::string_view m_allowed;
};

/// Digits only ("1234567890").
class CNumberEdit : public CFilteredEdit {
public:
    CNumberEdit(wxWindow* parent, wxWindowID id);
};

/// Digits and points ("1234567890."), any number of points.
class CDecimalEdit : public CFilteredEdit {
public:
    CDecimalEdit(wxWindow* parent, wxWindowID id);
};

}  // namespace kx
