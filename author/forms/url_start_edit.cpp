#include "forms/url_start_edit.h"

#include <wx/textctrl.h>

#include <memory>
#include <optional>
#include <string>

#include "document/record_defaults.h"
#include "forms/url_start_rules.h"

namespace kx {

namespace {

/// What the bindings of one box share.
struct UrlStartState {
    std::function<void(const std::string&)> offer;
    /// Set by a middle click into the empty box: the toolkit gives it the focus and pastes where
    /// the pointer is, so nothing is offered to paste into.
    bool pastingByPointer = false;
};

bool HoldsOnlyStart(const wxTextCtrl& edit, const UrlStartState& state) {
    const wxString text = edit.GetValue();
    return text == wxString::FromUTF8(LINK_URL_PRESET) || (text.empty() && state.offer);
}

}  // namespace

void MakeUrlStartEdit(wxTextCtrl& edit, std::function<void(const std::string&)> offer) {
    auto state = std::make_shared<UrlStartState>();
    state->offer = std::move(offer);

    edit.Bind(wxEVT_SET_FOCUS, [&edit, state](wxFocusEvent& event) {
        event.Skip();
        if (state->pastingByPointer) {
            state->pastingByPointer = false;
            return;
        }
        if (!state->offer || !edit.IsEmpty()) return;
        state->offer(LINK_URL_PRESET);
        edit.SelectAll();
        edit.ShowPosition(edit.GetLastPosition());
    });

    // The toolkit puts the caret where a click lands, after the focus came and the start was
    // selected: a click that brings the focus is taken here, so the start stays selected.
    edit.Bind(wxEVT_LEFT_DOWN, [&edit, state](wxMouseEvent& event) {
        if (edit.HasFocus() || !edit.IsEditable() || !HoldsOnlyStart(edit, *state)) {
            event.Skip();
            return;
        }
        edit.SetFocus();
        edit.SelectAll();
    });
    edit.Bind(wxEVT_MIDDLE_DOWN, [&edit, state](wxMouseEvent& event) {
        event.Skip();
        if (edit.HasFocus() || !edit.IsEmpty()) return;
        state->pastingByPointer = true;
        // A click that brings no focus leaves no mark for a later one.
        edit.CallAfter([state] { state->pastingByPointer = false; });
    });

    // Put right once the change has been handled (and stored as typed): setting the text again
    // stores the address alone.
    edit.Bind(wxEVT_TEXT, [&edit](wxCommandEvent& event) {
        event.Skip();
        if (!FullUrlInsideStart(edit.GetValue().utf8_string(), LINK_URL_PRESET)) return;
        edit.CallAfter([&edit] {
            const std::optional<std::string> url = FullUrlInsideStart(edit.GetValue().utf8_string(), LINK_URL_PRESET);
            if (!url) return;
            edit.SetValue(wxString::FromUTF8(*url));
            edit.SetInsertionPointEnd();
        });
    });
}

}  // namespace kx
