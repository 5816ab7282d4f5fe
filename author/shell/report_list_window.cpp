#include "shell/report_list_window.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <vector>

#include "checks/error_list.h"
#include "document/kx_author_app.h"
#include "gui/best_size_fit.h"
#include "gui/list_keys.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

/// The list and the buttons beside it in dialog units; the buttons grow to what their labels need.
const wxSize kListSize(225, 92);
const wxSize kButtonSize(50, 14);
constexpr unsigned REPORT_ALERT_DELAY_MS = 500;

}  // namespace

CReportListWindow::CReportListWindow(CKXAuthorApp& app, CKXAuthorDoc* doc, const std::deque<ReportEntry>& report,
                                     std::string section)
    : m_pApp(&app), m_pDoc(doc), m_pReport(&report), m_strSection(std::move(section)), m_beep([] { wxBell(); }) {}

bool CReportListWindow::CreateReportWindow(wxWindow* owner, int listId, const std::string& caption,
                                           const std::string& listTip) {
    if (!wxDialog::Create(owner, wxID_ANY, ToWx(caption), wxDefaultPosition, wxDefaultSize,
                          wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX)) {
        return false;
    }
    m_listBox = new wxListBox(this, listId, wxDefaultPosition, ConvertDialogToPixels(kListSize), 0, nullptr,
                              wxLB_SINGLE | wxLB_HSCROLL | wxLB_ALWAYS_SB);
    m_jumpButton = new wxButton(this, wxID_OK, ToWx(ERROR_REPORT_JUMP_BUTTON), wxDefaultPosition,
                                ConvertDialogToPixels(kButtonSize));
    auto* close = new wxButton(this, wxID_CANCEL, ToWx(ERROR_REPORT_CLOSE_BUTTON), wxDefaultPosition,
                               ConvertDialogToPixels(kButtonSize));
    const auto dlu = [this](int units) { return ConvertDialogToPixels(wxSize(units, 0)).x; };
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(m_jumpButton, 0, wxEXPAND | wxBOTTOM, dlu(6));
    buttons->Add(close, 0, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_listBox, 1, wxEXPAND | wxALL, dlu(5));
    row->Add(buttons, 0, wxTOP | wxLEFT | wxRIGHT, dlu(9));
    SetSizer(row);
    FitControlsToBestSize(*this);
    m_jumpButton->SetDefault();
    SetEscapeId(wxID_CANCEL);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    // A double click on a line, and Enter in the list, which the toolkit reports alike.
    m_listBox->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnOK(); });
    KeepReturnFromTheDefaultButton(*m_listBox);  // one jump, not a second by the default button
    // The close box asks the same as the Close button.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });

    PlaceAndFill(listTip);
    Show();
    return true;
}

void CReportListWindow::PlaceAndFill(const std::string& listTip) {
    CKXAuthorApp& app = *m_pApp;
    // The place the last window was closed at, brought back onto the screen when it lies beyond.
    const int left = app.GetProfileIntDefault(m_strSection, REPORT_WINDOW_LEFT, 0);
    const int top = app.GetProfileIntDefault(m_strSection, REPORT_WINDOW_TOP, 0);
    const int displayIndex = wxDisplay::GetFromWindow(GetParent() != nullptr ? GetParent() : this);
    const wxRect workArea = wxDisplay(displayIndex == wxNOT_FOUND ? 0u : static_cast<unsigned>(displayIndex))
                                .GetClientArea();
    const auto [x, y] = PlaceReportWindow(left, top, workArea.GetWidth(), workArea.GetHeight());
    Move(x, y);

    // The toolkit's list measures its lines itself: its horizontal scroll reaches the end of the
    // longest line.
    std::vector<wxString> lines;
    lines.reserve(m_pReport->size());
    for (const ReportEntry& entry : *m_pReport) lines.push_back(ToWx(entry.Text.str()));
    if (!lines.empty()) {
        m_listBox->Set(static_cast<unsigned>(lines.size()), lines.data());
        m_listBox->SetSelection(0);
    }

    if (m_bToolTipsCreated == 0) {
        m_listBox->SetToolTip(ToWx(listTip));
        m_jumpButton->SetToolTip(ToWx(ERROR_REPORT_JUMP_TIP));
        m_bToolTipsCreated = 1;
    }
}

void CReportListWindow::OnOK() {
    if (JumpToReportLine(m_pDoc, *m_pReport, m_listBox->GetSelection()) == ReportJump::NoItem) m_beep();
}

void CReportListWindow::OnCancel() {
    m_pApp->ResetStatusText(true);
    const wxPoint place = GetPosition();
    m_pApp->WriteProfileIntValue(m_strSection, REPORT_WINDOW_LEFT, place.x);
    m_pApp->WriteProfileIntValue(m_strSection, REPORT_WINDOW_TOP, place.y);
    Destroy();
}

void OpenReportWindow(wxWindow& owner, CKXAuthorApp& app, std::string_view alert, bool beep,
                      CReportListWindow* window) {
    app.ShowStatusAlert(alert, beep, REPORT_ALERT_DELAY_MS);
    if (!window->Create(&owner)) delete window;
}

}  // namespace kx
