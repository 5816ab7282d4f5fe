#include "gui/best_size_fit.h"

#include <wx/anybutton.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/window.h>

namespace kx {
namespace {

void GrowChildren(wxWindow& window) {
    for (wxWindow* child : window.GetChildren()) {
        if (child->IsTopLevel()) continue;
        if (KeepsItsBestSize(*child)) AtLeastBestSize(*child);
        GrowChildren(*child);
    }
}

}  // namespace

void AtLeastBestSize(wxWindow& control) {
    // A fixed width below the best one gives way to the best width; the height is always the
    // best one, which the theme sets only once the control is shown (a line of text in dialog
    // units is lower than the theme's edits and buttons).
    wxSize least = control.GetMinSize();
    if (least.x < control.GetBestSize().x) least.x = wxDefaultCoord;
    least.y = wxDefaultCoord;
    control.SetMinSize(least);
}

bool KeepsItsBestSize(const wxWindow& window) {
    if (const auto* text = dynamic_cast<const wxTextCtrl*>(&window)) return !text->IsMultiLine();
    return dynamic_cast<const wxAnyButton*>(&window) != nullptr || dynamic_cast<const wxStaticText*>(&window) != nullptr ||
           dynamic_cast<const wxCheckBox*>(&window) != nullptr || dynamic_cast<const wxRadioButton*>(&window) != nullptr ||
           dynamic_cast<const wxChoice*>(&window) != nullptr || dynamic_cast<const wxComboBox*>(&window) != nullptr ||
           dynamic_cast<const wxSpinButton*>(&window) != nullptr || dynamic_cast<const wxSpinCtrl*>(&window) != nullptr ||
           dynamic_cast<const wxStaticBox*>(&window) != nullptr || dynamic_cast<const wxRadioBox*>(&window) != nullptr ||
           dynamic_cast<const wxSlider*>(&window) != nullptr || dynamic_cast<const wxGauge*>(&window) != nullptr ||
           dynamic_cast<const wxStaticBitmap*>(&window) != nullptr;
}

void FitControlsToBestSize(wxWindow& window) {
    GrowChildren(window);
    if (wxSizer* sizer = window.GetSizer()) {
        if (window.IsTopLevel()) {
            sizer->SetSizeHints(&window);
        } else {
            window.SetMinSize(sizer->GetMinSize());
        }
        window.Layout();
    }
}

}  // namespace kx
