#include "shell/form_keys_place.h"

#include <wx/scrolwin.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "gui/gtk_calls.h"
#include "shell/window_focus.h"

namespace kx {
namespace {

/// The deepest window in window (itself included) whose toolkit widget holds widget.
wxWindow* WindowHolding(wxWindow& window, void* widget) {
    if (!ToolkitWidgetWithin(widget, window.GetHandle())) return nullptr;
    for (wxWindow* child : window.GetChildren()) {
        if (child->IsTopLevel()) continue;
        if (wxWindow* inner = WindowHolding(*child, widget)) return inner;
    }
    return &window;
}

std::size_t IndexAmongSiblings(const wxWindow& window) {
    std::size_t index = 0;
    for (const wxWindow* sibling : window.GetParent()->GetChildren()) {
        if (sibling == &window) break;
        ++index;
    }
    return index;
}

/// Whether id is one the toolkit made up for a control made without one (different each time).
bool IsMadeUpId(int id) { return id >= wxID_AUTO_LOWEST && id <= wxID_AUTO_HIGHEST; }

/// Whether control is the one place was taken of: the same class, and the same id or, for ids
/// made up anew with each control, the same name.
bool IsTheControlOf(const wxWindow& control, const FormKeysPlace& place) {
    if (place.kind != control.GetClassInfo() || place.name != control.GetName()) return false;
    return control.GetId() == place.id || (IsMadeUpId(place.id) && IsMadeUpId(control.GetId()));
}

wxWindow* ChildAt(const wxWindow& parent, std::size_t index) {
    const wxWindowList& children = parent.GetChildren();
    return index < children.size() ? children[index] : nullptr;
}

}  // namespace

std::optional<FormKeysPlace> KeysPlaceIn(wxWindow& form) {
    const wxWindow* top = wxGetTopLevelParent(&form);
    if (top == nullptr) return std::nullopt;
    void* focus = ToolkitFocusWidget(top->GetHandle());
    wxWindow* control = focus == nullptr ? nullptr : WindowHolding(form, focus);
    if (control == nullptr || control == &form) return std::nullopt;
    FormKeysPlace place;
    place.kind = control->GetClassInfo();
    place.id = control->GetId();
    place.name = control->GetName();
    for (const wxWindow* w = control; w != &form; w = w->GetParent()) {
        place.path.insert(place.path.begin(), IndexAmongSiblings(*w));
    }
    if (const auto* text = dynamic_cast<const wxTextEntry*>(control)) text->GetSelection(&place.from, &place.to);
    if (const auto* scrolled = dynamic_cast<const wxScrolledWindow*>(&form)) {
        scrolled->GetViewStart(&place.scrollX, &place.scrollY);
    }
    return place;
}

bool PutKeysAt(wxWindow& form, const FormKeysPlace& place) {
    wxWindow* control = &form;
    for (const std::size_t index : place.path) {
        control = ChildAt(*control, index);
        if (control == nullptr) return false;
    }
    if (!IsTheControlOf(*control, place)) return false;
    if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(&form)) scrolled->Scroll(place.scrollX, place.scrollY);
    if (!FocusWithinItsWindow(*control)) return false;
    // After the focus: a one-line box taking the keys selects its whole text.
    if (auto* text = dynamic_cast<wxTextEntry*>(control); text != nullptr && place.from >= 0) {
        if (place.from == place.to) {
            text->SetInsertionPoint(place.from);
        } else {
            text->SetSelection(place.from, place.to);
        }
    }
    return true;
}

}  // namespace kx
