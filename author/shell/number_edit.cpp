#include "shell/number_edit.h"

#include <wx/spinbutt.h>
#include <wx/utils.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "gui/gtk_calls.h"
#include "shell/char_filter.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

/// The number at the start of text (its leading digits), brought into lowest..highest; text
/// without a leading digit gives lowest.
int LeadingNumberIn(const wxString& text, int lowest, int highest) {
    const std::string digits = text.utf8_string();
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) return highest;
    if (error != std::errc() || end == digits.data()) return lowest;
    return static_cast<int>(std::clamp<long long>(value, lowest, highest));
}

/// The toolkit's "input" of an up-down control: the number it holds, whatever its own text shows.
/// The toolkit gives the control a text of its own, out of sight beside the edit; keys typed
/// while the control has the focus went into it, and when the focus left, the toolkit read
/// that text (a letter or an empty text as the lowest number) and stepped the control to it.
gint KeepSpinValue(GtkSpinButton* spin, gdouble* value, gpointer /*data*/) {
    *value = gtk_spin_button_get_value(spin);
    return TRUE;
}

/// Lets the up-down control take its number only from its steps (arrow keys, clicks, the
/// program), never from the text the toolkit keeps inside it.
void KeepSpinFromItsText(wxSpinButton& spin) {
    ConnectToolkitSignal(spin.GetHandle(), "input", &KeepSpinValue, nullptr);
}

}  // namespace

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
    // Alt with a letter is an access key of the window's menus or buttons, never a character.
    if (event.AltDown() || event.MetaDown()) {
        event.Skip();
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

wxSpinButton* CNumberEdit::MakeSpin(wxWindow* parent, int spinId, int lowest, int highest) {
    m_spin = new wxSpinButton(parent, spinId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    m_spin->SetRange(lowest, highest);
    KeepSpinFromItsText(*m_spin);
    FollowText();
    m_spin->Bind(wxEVT_SPIN, [this](wxSpinEvent& event) { SetValue(wxString::Format("%d", event.GetPosition())); });
    return m_spin;
}

void CNumberEdit::DoSetValue(const wxString& value, int flags) {
    CFilteredEdit::DoSetValue(value, flags);
    FollowText();
}

bool CNumberEdit::TryBefore(wxEvent& event) {
    // Typed text: the control follows before any handler of the owner sees the change (and
    // whether or not that handler passes the event on).
    if (event.GetEventType() == wxEVT_TEXT && event.GetEventObject() == this) FollowText();
    return CFilteredEdit::TryBefore(event);
}

void CNumberEdit::FollowText() {
    if (m_spin == nullptr) return;
    const int value = LeadingNumberIn(GetValue(), m_spin->GetMin(), m_spin->GetMax());
    if (m_spin->GetValue() != value) m_spin->SetValue(value);
}

CDecimalEdit::CDecimalEdit(wxWindow* parent, wxWindowID id) : CFilteredEdit(parent, id, DECIMAL_CHARS) {}

}  // namespace kx
