/*
 * Turns tables of groups and controls into the windows of a page. Small functions describe the
 * controls, and the CLomPage constructor creates them in one captioned box per group. Derived
 * pages then fill and read them by identifier; an identifier that is missing or belongs to another
 * kind of control is ignored. FieldText converts the record's text for display.
 */
#include "lom_page_layout.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>
#include <string>
#include <string_view>

#include "text/cp932.h"

namespace kx::lomform {
namespace {

wxString U(const char8_t* utf8) { return wxString::FromUTF8(reinterpret_cast<const char*>(utf8)); }

wxWindow* MakeControl(wxWindow* parent, const LomControlSpec& spec) {
    switch (spec.kind) {
    case LomControlKind::Edit:
        return new wxTextCtrl(parent, spec.id, wxEmptyString);
    case LomControlKind::MultiLineEdit:
        return new wxTextCtrl(parent, spec.id, wxEmptyString, wxDefaultPosition, wxSize(-1, 64),
                              wxTE_MULTILINE | wxVSCROLL);
    case LomControlKind::Choice:
        return new wxChoice(parent, spec.id, wxDefaultPosition, wxDefaultSize, spec.choices);
    }
    return nullptr;
}

}  // namespace

LomControlSpec Edit(int id, const char8_t* label) { return {id, label, LomControlKind::Edit}; }

LomControlSpec MultiLineEdit(int id, const char8_t* label) { return {id, label, LomControlKind::MultiLineEdit}; }

LomControlSpec Index(int id, int count, bool starred, const char8_t* label) {
    LomControlSpec spec{id, label, LomControlKind::Choice};
    spec.expand = false;
    // Index(id, 3, true) gives "1*", "2", "3". The entry's position is the array slot, one less
    // than its number.
    for (int i = 1; i <= count; ++i) spec.choices.Add(wxString::Format(i == 1 && starred ? "%d*" : "%d", i));
    return spec;
}

LomControlSpec Vocabulary(int id, const LomVocabulary& vocabulary, const char8_t* label) {
    LomControlSpec spec{id, label, LomControlKind::Choice};
    // The unselected entry takes position 0, so label k of the vocabulary stands at k + 1.
    spec.choices.Add(U(LOM_NOT_SELECTED));
    for (const char8_t* entry : vocabulary.labels) spec.choices.Add(U(entry));
    return spec;
}

LomControlSpec Choice(int id, const std::vector<const char8_t*>& entries, const char8_t* label) {
    LomControlSpec spec{id, label, LomControlKind::Choice};
    spec.choices.Add(U(LOM_NOT_SELECTED));
    for (const char8_t* entry : entries) spec.choices.Add(U(entry));
    return spec;
}

CLomPage::CLomPage(wxWindow* parent, const std::vector<LomGroupSpec>& groups)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (const LomGroupSpec& group : groups) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, U(group.caption));
        auto* grid = new wxFlexGridSizer(2, 4, 8);
        grid->AddGrowableCol(1, 1);
        const std::vector<LomControlSpec>& controls = group.controls;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const LomControlSpec& spec = controls[i];
            grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, U(spec.label)), 0, wxALIGN_CENTER_VERTICAL);
            wxWindow* control = MakeControl(box->GetStaticBox(), spec);
            // An index selector shares its row with the unlabelled value control after it.
            if (!spec.expand && i + 1 < controls.size() && controls[i + 1].label[0] == 0) {
                auto* row = new wxBoxSizer(wxHORIZONTAL);
                row->Add(control, 0, wxALIGN_TOP);
                // The increment consumes the value control so that the loop does not create it
                // twice. An index followed by a labelled control, as in the catalog group, keeps a
                // row to itself.
                row->Add(MakeControl(box->GetStaticBox(), controls[++i]), 1, wxLEFT | wxEXPAND, 6);
                grid->Add(row, 0, wxEXPAND);
                continue;
            }
            grid->Add(control, 0, spec.expand ? wxEXPAND : 0);
        }
        box->Add(grid, 0, wxEXPAND | wxALL, 2);
        column->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 4);
    }
    SetSizer(column);
    SetScrollRate(0, 10);
    // Takes the scrollable size from the sizer, so it must come after SetSizer.
    FitInside();
}

wxWindow* CLomPage::Control(int id) const { return FindWindow(id); }

void CLomPage::SetText(int id, const wxString& text) const {
    // ChangeValue, unlike SetValue, sends no text event.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(Control(id))) edit->ChangeValue(text);
}

void CLomPage::Select(int id, int entry) const {
    // SetSelection sends no choice event, so a handler may call this without triggering itself
    // again.
    if (auto* list = dynamic_cast<wxChoice*>(Control(id))) list->SetSelection(entry);
}

int CLomPage::Selection(int id) const {
    auto* list = dynamic_cast<wxChoice*>(Control(id));
    return list != nullptr ? list->GetSelection() : wxNOT_FOUND;
}

wxString FieldText(const char* field, std::size_t size) {
    // The length search stops at size, so a field filled to its last byte without a terminator is
    // not read beyond its end.
    const std::string_view text(field, strnlen(field, size));
    return wxString::FromUTF8(ToUtf8(text));
}

}  // namespace kx::lomform
