#include "gui/label_access_keys.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/string.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <vector>

#include "gui/gtk_calls.h"

namespace kx {
namespace {

/// The first control inside item (a control, or a row or column of them) that can take the
/// keys; null when there is none.
wxWindow* ControlIn(const wxSizerItem& item) {
    if (wxWindow* window = item.GetWindow()) {
        const bool label = dynamic_cast<wxStaticText*>(window) != nullptr || dynamic_cast<wxStaticBox*>(window) != nullptr;
        if (label) return nullptr;
        return window->AcceptsFocus() ? window : nullptr;
    }
    if (const wxSizer* sizer = item.GetSizer()) {
        for (const wxSizerItem* inner : sizer->GetChildren()) {
            if (wxWindow* control = ControlIn(*inner)) return control;
        }
    }
    return nullptr;
}

/// The control label names: the one laid out after it (beside it in its row, else below it in
/// its column of a grid), else the first control made after it among its siblings; null when
/// another label or nothing comes first.
wxWindow* ControlAfter(const wxWindow& label) {
    if (const wxSizer* sizer = label.GetContainingSizer()) {
        const std::vector<const wxSizerItem*> items(sizer->GetChildren().begin(), sizer->GetChildren().end());
        std::size_t at = 0;
        while (at < items.size() && items[at]->GetWindow() != &label) ++at;
        const auto* grid = dynamic_cast<const wxGridSizer*>(sizer);
        if (grid != nullptr && grid->GetEffectiveColsCount() > 0) {
            const auto columns = static_cast<std::size_t>(grid->GetEffectiveColsCount());
            if ((at + 1) % columns != 0 && at + 1 < items.size()) {
                if (wxWindow* beside = ControlIn(*items[at + 1])) return beside;
            }
            return at + columns < items.size() ? ControlIn(*items[at + columns]) : nullptr;
        }
        for (std::size_t next = at + 1; next < items.size(); ++next) {
            if (!items[next]->IsSpacer()) return ControlIn(*items[next]);
        }
        return nullptr;
    }
    bool after = false;
    for (wxWindow* sibling : label.GetParent()->GetChildren()) {
        if (sibling == &label) {
            after = true;
            continue;
        }
        if (!after) continue;
        if (dynamic_cast<wxStaticText*>(sibling) != nullptr) return nullptr;
        if (dynamic_cast<wxStaticBox*>(sibling) != nullptr) continue;
        if (sibling->AcceptsFocus()) return sibling;
    }
    return nullptr;
}

/// The toolkit's "mnemonic-activate" of a linked label: the keys go to its control as wx gives
/// them, so the program sees the control focused like any other.
int GoToControl(void* /*label*/, int /*groupCycling*/, void* data) {
    auto* control = static_cast<wxWindow*>(data);
    if (control->IsShownOnScreen() && control->IsEnabled()) {
        control->SetFocus();
    } else {
        wxBell();
    }
    return 1;  // handled: the toolkit looks for no target of its own
}

}  // namespace

int AccessKeyOf(const wxString& label) {
    for (std::size_t i = 0; i + 1 < label.length(); ++i) {
        if (label[i] != '&') continue;
        if (label[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<int>(wxToupper(label[i + 1]));
    }
    return 0;
}

void LinkLabelsToTheirControls(wxWindow& window) {
    for (wxWindow* child : window.GetChildren()) {
        if (child->IsTopLevel()) continue;
        LinkLabelsToTheirControls(*child);
        auto* label = dynamic_cast<wxStaticText*>(child);
        // Linked once, however often the dialog shows.
        if (label == nullptr || AccessKeyOf(label->GetLabel()) == 0 || label->GetClientData() != nullptr) continue;
        wxWindow* control = ControlAfter(*label);
        if (control == nullptr) continue;
        if (ConnectToolkitSignal(label->GetHandle(), "mnemonic-activate", &GoToControl, control) != 0) {
            label->SetClientData(control);
        }
    }
}

}  // namespace kx
