/*
 * Shows a control's parameters as rows of a property grid and gives the edited texts back in the
 * same order. The internal name "p0", "p1" and so on ties a row to its parameter's index from
 * construction to reading, whatever its label. Texts are checked at two moments: string rows while
 * they are edited, file rows when TakeValues reads them.
 */
#include "forms/control_property_dlg.h"

#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "shell/cp932_checks_wx.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

/// The grid's own name of row i: parameter names may hold any character.
wxString RowName(std::size_t i) { return wxString::Format("p%zu", i); }

}  // namespace

CControlPropertyDlg::CControlPropertyDlg(wxWindow* parent, const std::string& caption, const CatalogueControl& control,
                                         ItemNameOf item)
    : wxDialog(parent, wxID_ANY, ToWx(caption), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_count(control.Parameters.size()),
      m_parameters(control.Parameters) {
    m_grid = new wxPropertyGrid(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(420, 360)),
                                wxPG_SPLITTER_AUTO_CENTER | wxPG_BOLD_MODIFIED);
    for (std::size_t i = 0; i < m_count; ++i) {
        const CatalogueParameter& param = control.Parameters[i];
        wxPGProperty* row = param.IsFile
                                ? static_cast<wxPGProperty*>(new wxFileProperty(ToWx(param.Name), RowName(i), ToWx(param.Value)))
                                : new wxStringProperty(ToWx(param.Name), RowName(i), ToWx(param.Value));
        // Values and TakeValues read the row's displayed text, so that text has to be the whole
        // path and not just the file name.
        if (param.IsFile) row->SetAttribute(wxPG_FILE_SHOW_FULL_PATH, true);
        m_grid->Append(row);
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_grid, 1, wxEXPAND | wxALL, FromDIP(8));
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
    SetSizerAndFit(top);
    CentreOnParent();
    // The grid makes a text box for the row being edited, anew for each: a value's box keeps what
    // code page 932 holds as texts come into it (a path is refused whole as it is taken).
    const auto keepEditor = [this, item = std::move(item)] {
        // There is nothing to do without a selected row, without a text box as its editor, or for
        // a file row, whose path waits for TakeValues.
        const wxPGProperty* row = m_grid->GetSelection();
        auto* editor = dynamic_cast<wxTextCtrl*>(m_grid->GetEditorControl());
        if (row == nullptr || editor == nullptr || dynamic_cast<const wxFileProperty*>(row) != nullptr) return;
        KeepHeldText(*editor, item, row->GetLabel());
    };
    // Selecting a row and focus entering a child window can each bring a new text box, so both run
    // the check; Skip lets the normal handling go on.
    m_grid->Bind(wxEVT_PG_SELECTED, [keepEditor](wxPropertyGridEvent& event) {
        keepEditor();
        event.Skip();
    });
    m_grid->Bind(wxEVT_CHILD_FOCUS, [keepEditor](wxChildFocusEvent& event) {
        keepEditor();
        event.Skip();
    });
}

// Reads the rows without the path check; a row that isn't found gives an empty string, so entry i
// still belongs to parameter i.
std::vector<std::string> CControlPropertyDlg::Values() const {
    std::vector<std::string> values;
    for (std::size_t i = 0; i < m_count; ++i) {
        const wxPGProperty* row = m_grid->GetPropertyByName(RowName(i));
        values.push_back(row != nullptr ? FromWx(row->GetValueAsString()) : std::string());
    }
    return values;
}

std::vector<std::string> CControlPropertyDlg::TakeValues() {
    wxWindow* parent = GetParent() != nullptr ? GetParent() : this;
    std::vector<std::string> values;
    for (std::size_t i = 0; i < m_count; ++i) {
        const wxPGProperty* row = m_grid->GetPropertyByName(RowName(i));
        const wxString typed = row != nullptr ? row->GetValueAsString() : wxString();
        if (m_parameters[i].IsFile) {
            const std::optional<std::string> path = PathTextFromWx(typed, parent);
            // A refused path gives way to the parameter's default instead of being left out, which
            // would shift the later values: with "URL" refused at row 0, "volume" still stands at
            // index 1.
            values.push_back(path ? *path : m_parameters[i].Value);
            continue;
        }
        values.push_back(FromWx(typed));
    }
    return values;
}

}  // namespace kx
