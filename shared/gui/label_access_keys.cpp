#include "gui/label_access_keys.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/control.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/string.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <set>
#include <vector>

#include "gui/gtk_calls.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

/// Whether window is a label (a text or a group box's frame), which never takes the keys itself.
bool IsLabel(const wxWindow& window) {
    return dynamic_cast<const wxStaticText*>(&window) != nullptr || dynamic_cast<const wxStaticBox*>(&window) != nullptr;
}

/// Whether control can take the keys as the dialog is made.
bool CanTakeKeys(const wxWindow& control) { return control.AcceptsFocus(); }

/// Whether control takes the keys now: it can, and it is shown and enabled.
bool TakesKeysNow(const wxWindow& control) {
    return control.AcceptsFocus() && control.IsShownOnScreen() && control.IsEnabled();
}

/// The first control inside item (a control, or a row or column of them) for which takes
/// answers true; null when there is none.
wxWindow* ControlIn(const wxSizerItem& item, bool (*takes)(const wxWindow&) = &CanTakeKeys) {
    if (wxWindow* window = item.GetWindow()) {
        if (IsLabel(*window)) return nullptr;
        return takes(*window) ? window : nullptr;
    }
    if (const wxSizer* sizer = item.GetSizer()) {
        for (const wxSizerItem* inner : sizer->GetChildren()) {
            if (wxWindow* control = ControlIn(*inner, takes)) return control;
        }
    }
    return nullptr;
}

/// The first control in box that takes the keys now, in the order the box lays them out (else
/// among the box's own children in the order they were made); null when there is none.
wxWindow* FirstControlIn(const wxStaticBox& box) {
    if (const auto* sizer = dynamic_cast<const wxStaticBoxSizer*>(box.GetContainingSizer());
        sizer != nullptr && sizer->GetStaticBox() == &box) {
        for (const wxSizerItem* item : sizer->GetChildren()) {
            if (wxWindow* control = ControlIn(*item, &TakesKeysNow)) return control;
        }
        return nullptr;
    }
    for (wxWindow* child : box.GetChildren()) {
        if (!IsLabel(*child) && TakesKeysNow(*child)) return child;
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

/// Gives the keys to control as wx gives them, so that the program sees the control focused like
/// any other; a beep when there is no control or it takes no keys now.
void GiveKeysTo(wxWindow* control) {
    if (control != nullptr && control->IsShownOnScreen() && control->IsEnabled()) {
        control->SetFocus();
    } else {
        wxBell();
    }
}

/// The toolkit's "mnemonic-activate" of a linked label (data: its control): the keys go to the
/// control, however often the letter is pressed.
int GoToControl(void* /*label*/, int /*groupCycling*/, void* data) {
    GiveKeysTo(static_cast<wxWindow*>(data));
    return 1;  // handled: the toolkit looks for no target of its own
}

/// The same for the label on a group box's frame (data: the box): the keys go to the first
/// control in the box that takes them now. The toolkit looked for a target among the frame's
/// parents, found none or pressed the dialog's default button.
int GoToFirstControlInBox(void* /*label*/, int /*groupCycling*/, void* data) {
    GiveKeysTo(FirstControlIn(*static_cast<wxStaticBox*>(data)));
    return 1;
}

/// The control a linked label of window's with access key key gives the keys to, when such a
/// label is shown; null when there is none.
wxWindow* ShownLabelsControl(wxWindow& window, int key) {
    for (wxWindow* child : window.GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen()) continue;
        if (wxWindow* control = ShownLabelsControl(*child, key)) return control;
        if (AccessKeyOf(child->GetLabel()) != key || child->GetClientData() == nullptr) continue;
        if (auto* box = dynamic_cast<wxStaticBox*>(child)) return FirstControlIn(*box);
        if (dynamic_cast<wxStaticText*>(child) != nullptr) return static_cast<wxWindow*>(child->GetClientData());
    }
    return nullptr;
}

/// Whether window is a check box or a radio button: a choice whose own text shows its letter.
bool IsChoice(const wxWindow& window) {
    return dynamic_cast<const wxCheckBox*>(&window) != nullptr || dynamic_cast<const wxRadioButton*>(&window) != nullptr;
}

/// Counts the choices and the push buttons under window that show access key key and take the
/// keys now; choice is the last such choice.
void CountShownLetter(wxWindow& window, int key, int& choices, int& buttons, wxWindow*& choice) {
    for (wxWindow* child : window.GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen()) continue;
        CountShownLetter(*child, key, choices, buttons, choice);
        if (!child->IsEnabled() || AccessKeyOf(child->GetLabel()) != key) continue;
        if (IsChoice(*child)) {
            ++choices;
            choice = child;
        } else if (dynamic_cast<wxButton*>(child) != nullptr) {
            ++buttons;
        }
    }
}

/// The one choice of window's that shows access key key beside a push button showing it too
/// (a wizard page's "選択(&B)" and the frame's "< 戻る(&B)"); null when there is no such pair, or
/// several choices show the letter (the toolkit then takes turns among them as usual).
wxWindow* ChoiceSharingALetterWithAButton(wxWindow& window, int key) {
    int choices = 0, buttons = 0;
    wxWindow* choice = nullptr;
    CountShownLetter(window, key, choices, buttons, choice);
    return choices == 1 && buttons > 0 ? choice : nullptr;
}

/// Gives the keys to choice and chooses it, as its letter does where no other control shows it.
void GoToChoice(wxWindow& choice) {
    choice.SetFocus();
    static_cast<void>(gtk_widget_mnemonic_activate(choice.GetHandle(), FALSE));
}

/// The toolkit's "mnemonic-activate" of a button, check box or radio button (data: the control)
/// whose letter a label also shows: the toolkit takes turns among the controls that show one
/// letter, so that the letter went to the label's control or pressed the button by the last
/// press. While such a label is shown (the toolkit calls this one of several), the letter goes
/// to the label's control every time: the label stands among the controls the author is filling
/// in, and a letter never presses a button while another control shows it. A check box or
/// radio button is its own label: its letter, shown by a push button too, chooses it every time.
/// Alone the button is pressed as usual.
int YieldToLabel(void* /*button*/, int groupCycling, void* data) {
    if (groupCycling == 0) return 0;
    auto* button = static_cast<wxWindow*>(data);
    wxWindow* top = wxGetTopLevelParent(button);
    if (top == nullptr) return 0;
    const int key = AccessKeyOf(button->GetLabel());
    if (wxWindow* control = ShownLabelsControl(*top, key)) {
        GiveKeysTo(control);
        return 1;
    }
    wxWindow* choice = ChoiceSharingALetterWithAButton(*top, key);
    if (choice == nullptr) return 0;
    GoToChoice(*choice);
    return 1;
}

/// Makes the buttons under window whose letter is one of keys yield it to the labels.
void YieldLettersOfLabels(wxWindow& window, const std::set<int>& keys) {
    for (wxWindow* child : window.GetChildren()) {
        if (child->IsTopLevel()) continue;
        YieldLettersOfLabels(*child, keys);
        if (IsLabel(*child) || dynamic_cast<wxControl*>(child) == nullptr) continue;
        if (keys.count(AccessKeyOf(child->GetLabel())) == 0) continue;
        if (MarkToolkitObjectOnce(child->GetHandle(), "kx-yields-letter")) {
            static_cast<void>(ConnectToolkitSignal(child->GetHandle(), "mnemonic-activate", &YieldToLabel, child));
        }
    }
}

/// Links the labels under window to their controls (once each, however often the dialog shows),
/// and notes the letters of the labels linked and of the check boxes and radio buttons.
void LinkLabels(wxWindow& window, std::set<int>& keys) {
    for (wxWindow* child : window.GetChildren()) {
        if (child->IsTopLevel()) continue;
        LinkLabels(*child, keys);
        const int key = AccessKeyOf(child->GetLabel());
        if (key != 0 && IsChoice(*child)) keys.insert(key);
        if (key == 0 || !IsLabel(*child)) continue;
        if (child->GetClientData() != nullptr) {
            keys.insert(key);
            continue;
        }
        if (auto* box = dynamic_cast<wxStaticBox*>(child)) {
            if (ConnectToolkitSignal(ToolkitFrameLabel(box->GetHandle()), "mnemonic-activate", &GoToFirstControlInBox,
                                     box) != 0) {
                box->SetClientData(box);
                keys.insert(key);
            }
            continue;
        }
        wxWindow* control = ControlAfter(*child);
        if (control == nullptr) continue;
        if (ConnectToolkitSignal(child->GetHandle(), "mnemonic-activate", &GoToControl, control) != 0) {
            child->SetClientData(control);
            keys.insert(key);
        }
    }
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

bool NamesOnlyDisabledControls(const wxWindow& label) {
    if (label.GetClientData() == nullptr) return false;
    if (const auto* box = dynamic_cast<const wxStaticBox*>(&label)) {
        const auto shownButDisabled = [](const wxWindow& control) {
            return control.AcceptsFocus() && control.IsShownOnScreen() && !control.IsEnabled();
        };
        const auto* sizer = dynamic_cast<const wxStaticBoxSizer*>(box->GetContainingSizer());
        const bool some = sizer != nullptr && std::any_of(sizer->GetChildren().begin(), sizer->GetChildren().end(),
                                                          [&](const wxSizerItem* item) {
                                                              return ControlIn(*item, shownButDisabled) != nullptr;
                                                          });
        return some && FirstControlIn(*box) == nullptr;
    }
    const auto* control = static_cast<const wxWindow*>(label.GetClientData());
    return control->IsShownOnScreen() && !control->IsEnabled();
}

void LinkLabelsToTheirControls(wxWindow& window) {
    std::set<int> keys;
    LinkLabels(window, keys);
    if (!keys.empty()) YieldLettersOfLabels(window, keys);
}

}  // namespace kx
