#include "shell/number_edit.h"

#include <wx/utils.h>

#include "shell/char_filter.h"

namespace kx {

CFilteredEdit::CFilteredEdit(wxWindow* parent, wxWindowID id, std::string_view allowed)
    : wxTextCtrl(parent, id), m_allowed(allowed) {
    Bind(wxEVT_CHAR, &CFilteredEdit::OnChar, this);
}

void CFilteredEdit::OnChar(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_TAB || key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_ESCAPE) {
        event.Skip();  // the dialog's keys
        return;
    }
    const wxChar ch = event.GetUnicodeKey();
    const char32_t typed = ch != WXK_NONE ? static_cast<char32_t>(ch) : static_cast<char32_t>(key);
    const bool ctrl = event.ControlDown() || wxGetKeyState(WXK_CONTROL);
    if (FilterTypedChar(typed, ctrl, m_allowed) == CharFilterResult::Refuse) {
        wxBell();
        return;
    }
    event.Skip();
}

CNumberEdit::CNumberEdit(wxWindow* parent, wxWindowID id) : CFilteredEdit(parent, id, DIGIT_CHARS) {}

CDecimalEdit::CDecimalEdit(wxWindow* parent, wxWindowID id) : CFilteredEdit(parent, id, DECIMAL_CHARS) {}

}  // namespace kx
