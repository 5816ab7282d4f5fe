/*
 * Asks for a text and runs the search with it. The constructor builds the controls, ties their
 * events to OnEditChange and OnOK, and fills the box from the stored history; OnOK stores the text
 * and ends the dialog, after which OnEditTreeFind hands m_strText to FindTextInMaterial.
 */
#include "shell/find_string_dialog.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>

#include <vector>

#include "checks/text_search.h"
#include "document/kx_author_doc.h"
#include "shell/dialog_layout_wx.h"
#include "shell/find_dialog_texts.h"
#include "shell/find_history.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

constexpr int IDC_FIND_TEXT = 1290;

}  // namespace

CFindStringDlg::CFindStringDlg(CKXAuthorApp& app, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, ToWx(FIND_STRING_CAPTION)), m_pApp(&app) {
    // The label and the box on one line, OK and Cancel below at the right.
    m_comboText = new wxComboBox(this, IDC_FIND_TEXT, wxEmptyString, wxDefaultPosition,
                                 ConvertDialogToPixels(wxSize(146, -1)), 0, nullptr, wxCB_DROPDOWN);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(Labelled(this, ToWx(FIND_STRING_LABEL), m_comboText, 60), 0, wxEXPAND);
    m_okButton = DialogButton(this, wxID_OK, "OK");
    FinishLayout(*this, content, m_okButton, DialogButton(this, wxID_CANCEL, ToWx(FIND_STRING_CANCEL)));
    m_okButton->SetDefault();
    m_okButton->Disable();

    // The handler does not skip the event, so wxDialog's own handling of OK does not run and OnOK
    // has to end the dialog itself.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    m_comboText->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnEditChange(); });

    // Must follow the creation of the box and the OK button, since it fills the one and enables
    // the other.
    OnInitDialog();
    m_comboText->SetFocus();
}

void CFindStringDlg::OnInitDialog() {
    const std::vector<std::string> texts = ReadFindHistory(*m_pApp);
    for (const std::string& text : texts) m_comboText->Append(ToWx(text));
    if (m_comboText->GetCount() > 0) {
        // The newest text stands in the box, ready to be searched again.
        m_comboText->SetSelection(0);
        m_okButton->Enable();
    }
    if (m_bToolTipCreated == 0) {
        m_comboText->SetToolTip(ToWx(FIND_STRING_TIP));
        m_bToolTipCreated = 1;
    }
}

void CFindStringDlg::OnEditChange() { m_okButton->Enable(!m_comboText->GetValue().empty()); }

void CFindStringDlg::OnOK() {
    const wxString value = m_comboText->GetValue();
    if (value.empty()) return;
    std::string text = FromWx(value);
    // Must come before the move below, which leaves text with unspecified contents.
    RememberFindText(*m_pApp, text);
    m_strText = std::move(text);
    // EndModal is valid only while ShowModal runs; a dialog shown otherwise gets the same return
    // code and is hidden.
    if (IsModal()) {
        EndModal(wxID_OK);
    } else {
        SetReturnCode(wxID_OK);
        Hide();
    }
}

void OnEditTreeFind(CKXAuthorDoc& doc) {
    CFindStringDlg dialog(*doc.m_pApp, nullptr);
    if (dialog.ShowModal() != wxID_OK) return;
    FindTextInMaterial(doc, dialog.m_strText);
}

}  // namespace kx
