#include "shell/find_string_dialog.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/stattext.h>

#include <vector>

#include "checks/text_search.h"
#include "document/kx_author_doc.h"
#include "shell/find_dialog_texts.h"
#include "shell/find_history.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

constexpr int IDC_FIND_TEXT = 1290;

/// The dialog and its controls in dialog units: the label and the box above, the buttons below.
const wxSize kDialogSize(223, 55);
const wxPoint kLabelPlace(7, 9);
const wxPoint kBoxPlace(70, 7);
const wxSize kBoxSize(146, 12);
const wxPoint kOKPlace(112, 34);
const wxPoint kCancelPlace(166, 34);
const wxSize kButtonSize(50, 14);

}  // namespace

CFindStringDlg::CFindStringDlg(CKXAuthorApp& app, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, ToWx(FIND_STRING_CAPTION)), m_pApp(&app) {
    SetClientSize(ConvertDialogToPixels(kDialogSize));
    new wxStaticText(this, wxID_STATIC, ToWx(FIND_STRING_LABEL), ConvertDialogToPixels(kLabelPlace));
    m_comboText = new wxComboBox(this, IDC_FIND_TEXT, wxEmptyString, ConvertDialogToPixels(kBoxPlace),
                                 ConvertDialogToPixels(kBoxSize), 0, nullptr, wxCB_DROPDOWN);
    m_okButton = new wxButton(this, wxID_OK, "OK", ConvertDialogToPixels(kOKPlace), ConvertDialogToPixels(kButtonSize));
    new wxButton(this, wxID_CANCEL, ToWx(FIND_STRING_CANCEL), ConvertDialogToPixels(kCancelPlace),
                 ConvertDialogToPixels(kButtonSize));
    m_okButton->SetDefault();
    m_okButton->Disable();

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    m_comboText->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnEditChange(); });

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
    RememberFindText(*m_pApp, text);
    m_strText = std::move(text);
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
