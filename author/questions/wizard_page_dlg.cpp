#include "questions/wizard_page_dlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "forms/form_rules.h"
#include "gui/best_size_fit.h"
#include "gui/gtk_calls.h"
#include "shell/number_edit.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

/// The picture strip at the left of every page, in pixels.
const wxSize kPictureSize(175, 290);
/// The frame's buttons: Back, Next, Finish and Cancel.
constexpr int IDC_WIZARD_BACK = 4;
constexpr int IDC_WIZARD_NEXT = 5;
constexpr int IDC_WIZARD_FINISH = 3;

}  // namespace

CWizardPageDlg::CWizardPageDlg(wxWindow* frame, int id, int pictureId) : wxPanel(frame, id) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The picture strip: the page's bitmap resource, drawn as a plain band of the system's
    // highlight colour. A picture, it never takes the keys.
    wxBitmap band(kPictureSize);
    {
        wxMemoryDC dc(band);
        dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
        dc.Clear();
    }
    row->Add(new wxStaticBitmap(this, pictureId, band), 0, wxALL, 5);
    m_content = new wxBoxSizer(wxVERTICAL);
    row->Add(m_content, 1, wxEXPAND | wxALL, 5);
    SetSizer(row);
}

namespace {

/// The first control inside window, in the order the controls were made, that can take the keys
/// now; null when there is none. Group boxes are looked into.
wxWindow* FirstControlTakingKeys(const wxWindow& window) {
    for (wxWindow* child : window.GetChildren()) {
        if (!child->IsShown() || !child->IsEnabled()) continue;
        if (dynamic_cast<wxStaticBox*>(child) != nullptr) {
            if (wxWindow* inner = FirstControlTakingKeys(*child)) return inner;
            continue;
        }
        if (child->AcceptsFocusFromKeyboard()) return child;
    }
    return nullptr;
}

}  // namespace

wxWindow* CWizardPageDlg::StartControl() const { return FirstControlTakingKeys(*this); }

void CWizardPageDlg::AddInstruction(int id, const std::string& text) {
    m_content->Add(new wxStaticText(this, id, ToWx(text)), 0, wxBOTTOM, 10);
}

CWizardFrameDlg::CWizardFrameDlg(wxWindow* parent, int id, int pageCount)
    : wxDialog(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_steps(pageCount) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_pageArea = new wxBoxSizer(wxVERTICAL);
    column->Add(m_pageArea, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_back = new wxButton(this, IDC_WIZARD_BACK, WxLiteral(u8"< 戻る(&B)"));
    m_next = new wxButton(this, IDC_WIZARD_NEXT, WxLiteral(u8"次へ(&N) >"));
    m_finish = new wxButton(this, IDC_WIZARD_FINISH, WxLiteral(u8"完了(&F)"));
    auto* cancel = new wxButton(this, wxID_CANCEL, WxLiteral(u8"キャンセル"));
    buttons->AddStretchSpacer();
    buttons->Add(m_back, 0, wxALL, 3);
    buttons->Add(m_next, 0, wxALL, 3);
    buttons->Add(m_finish, 0, wxLEFT | wxTOP | wxBOTTOM, 3);
    buttons->AddSpacer(10);
    buttons->Add(cancel, 0, wxALL, 3);
    column->Add(buttons, 0, wxEXPAND | wxALL, 5);
    SetSizer(column);
    m_back->Disable();
    m_finish->Disable();
    // Return presses no page button of its own accord, except on a page that asks for it (see
    // CWizardPageDlg::ReturnTurnsThePage); a focused button takes Return as usual.
    m_back->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBack(); });
    m_next->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNext(); });
    m_finish->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFinish(); });
    SetEscapeId(wxID_CANCEL);
}

void CWizardFrameDlg::AddPage(CWizardPageDlg* page) {
    m_pages.push_back(page);
    m_pageArea->Add(page, 1, wxEXPAND);
    page->Hide();
}

void CWizardFrameDlg::ShowFirstPage() {
    // Every page gets the room of the largest one: a hidden page does not count in the sizer,
    // so the page area asks for it itself.
    wxSize largest;
    for (CWizardPageDlg* page : m_pages) {
        FitControlsToBestSize(*page);
        largest.IncTo(page->GetBestSize());
    }
    m_pageArea->SetMinSize(largest);
    GetSizer()->SetSizeHints(this);
    ShowPage(0);
    UpdateButtons();
    UpdateCaption(0);
    // The keys go to the first page's start once the wizard is on the screen.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) CallAfter([this] { FocusPageStart(); });
    });
}

void CWizardFrameDlg::ShowPage(int index) {
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (static_cast<int>(i) != index) m_pages[i]->Hide();
    }
    CWizardPageDlg* page = m_pages.at(static_cast<std::size_t>(index));
    page->Show();
    Layout();
    page->OnShowWindow();
}

void CWizardFrameDlg::FocusPageStart() {
    wxWindow* start = GetPage(m_steps.Index())->StartControl();
    if (start == nullptr) start = m_finish->IsEnabled() && !m_next->IsEnabled() ? m_finish : m_next;
    if (start->IsEnabled()) start->SetFocus();
}

void CWizardFrameDlg::UpdateButtons() {
    m_back->Enable(m_steps.CanGoBack());
    m_next->Enable(m_steps.CanGoNext());
    m_finish->Enable(m_steps.CanFinish());
    if (GetPage(m_steps.Index())->ReturnTurnsThePage()) {
        (m_next->IsEnabled() ? m_next : m_finish)->SetDefault();
    } else {
        SetDefaultItem(nullptr);
        ClearToolkitDefaultButton(GetHandle());
    }
}

void CWizardFrameDlg::GoBack(int width) {
    m_steps.Back(width);
    ShowPage(m_steps.Index());
    UpdateButtons();
    UpdateCaption(m_steps.Index());
    FocusPageStart();
}

void CWizardFrameDlg::GoNext(int width) {
    m_steps.Next(width);
    ShowPage(m_steps.Index());
    UpdateButtons();
    UpdateCaption(m_steps.Index());
    FocusPageStart();
}

void CWizardFrameDlg::EndWizard(int code) {
    if (IsModal()) {
        EndModal(code);
    } else {
        SetReturnCode(code);
        Hide();
    }
}

CNumberEdit* AddSpinNumberEdit(wxWindow* parent, wxSizer* sizer, int editId, int spinId, int lowest,
                               int highest, int maxLength, wxSpinButton** spinOut) {
    auto* edit = new CNumberEdit(parent, editId);
    edit->SetMaxLength(static_cast<unsigned long>(maxLength));
    wxSpinButton* spin = edit->MakeSpin(parent, spinId, lowest, highest);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(row, 0, wxBOTTOM, 4);
    if (spinOut != nullptr) *spinOut = spin;
    return edit;
}

int EditNumber(const wxWindow* edit) {
    const auto* text = dynamic_cast<const wxTextCtrl*>(edit);
    return text == nullptr ? 0 : ParseTypedNumber(FromWx(text->GetValue()));
}

}  // namespace kx
