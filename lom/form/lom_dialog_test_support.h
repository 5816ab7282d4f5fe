// For the tests that drive the LOM dialog as a user does: what a control of a sheet page shows,
// and choosing an entry of one of its lists.
#pragma once

#include <wx/choice.h>
#include <wx/textctrl.h>

#include <string>

namespace kx::test {

/// The text of an edit or the chosen entry of a list on a page of the LOM sheet (UTF-8).
inline std::string LomShown(wxWindow& page, int id) {
    wxWindow* control = page.FindWindow(id);
    if (auto* edit = wxDynamicCast(control, wxTextCtrl)) return edit->GetValue().utf8_string();
    if (auto* list = wxDynamicCast(control, wxChoice)) return list->GetStringSelection().utf8_string();
    return "<no control " + std::to_string(id) + ">";
}

/// Chooses entry n of a list on the page, with the notification the list sends; false when
/// the page has no such list.
inline bool LomChoose(wxWindow& page, int id, int n) {
    auto* list = wxDynamicCast(page.FindWindow(id), wxChoice);
    if (list == nullptr) return false;
    list->SetSelection(n);
    wxCommandEvent change(wxEVT_CHOICE, id);
    change.SetEventObject(list);
    change.SetInt(n);
    list->GetEventHandler()->ProcessEvent(change);
    return true;
}

}  // namespace kx::test
