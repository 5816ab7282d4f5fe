#include "shell/error_report_window.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/utils.h>

#include <vector>

#include "checks/error_list.h"
#include "document/kx_author_app.h"
#include "shell/frame_texts.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

constexpr int IDC_REPORT_LIST = 1135;
constexpr unsigned REPORT_ALERT_DELAY_MS = 500;

/// The window and its controls in dialog units: the list on the left, the two buttons beside it.
const wxSize kWindowSize(299, 105);
const wxPoint kListPlace(5, 5);
const wxSize kListSize(225, 92);
const wxPoint kJumpPlace(240, 10);
const wxPoint kClosePlace(240, 30);
const wxSize kButtonSize(50, 14);

}  // namespace

CErrorReportDialog::CErrorReportDialog(CKXAuthorApp& app, CKXAuthorDoc* doc)
    : m_pApp(&app), m_pDocument(doc), m_beep([] { wxBell(); }) {}

bool CErrorReportDialog::Create(wxWindow* owner) {
    if (!wxDialog::Create(owner, wxID_ANY, ToWx(ERROR_REPORT_CAPTION), wxDefaultPosition, wxDefaultSize,
                          wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX)) {
        return false;
    }
    SetClientSize(ConvertDialogToPixels(kWindowSize));
    m_listBox = new wxListBox(this, IDC_REPORT_LIST, ConvertDialogToPixels(kListPlace),
                              ConvertDialogToPixels(kListSize), 0, nullptr,
                              wxLB_SINGLE | wxLB_HSCROLL | wxLB_ALWAYS_SB);
    m_jumpButton = new wxButton(this, wxID_OK, ToWx(ERROR_REPORT_JUMP_BUTTON), ConvertDialogToPixels(kJumpPlace),
                                ConvertDialogToPixels(kButtonSize));
    new wxButton(this, wxID_CANCEL, ToWx(ERROR_REPORT_CLOSE_BUTTON), ConvertDialogToPixels(kClosePlace),
                 ConvertDialogToPixels(kButtonSize));
    m_jumpButton->SetDefault();
    SetEscapeId(wxID_CANCEL);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    // A double click on a line, and Enter in the list, which the toolkit reports alike.
    m_listBox->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnOK(); });
    // The close box asks the same as the Close button.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });

    OnInitDialog();
    Show();
    return true;
}

void CErrorReportDialog::OnInitDialog() {
    CKXAuthorApp& app = *m_pApp;
    // The place the last report was closed at, brought back onto the screen when it lies beyond.
    const int left = app.GetProfileIntDefault(ERROR_REPORT_SECTION, ERROR_REPORT_LEFT, 0);
    const int top = app.GetProfileIntDefault(ERROR_REPORT_SECTION, ERROR_REPORT_TOP, 0);
    const int displayIndex = wxDisplay::GetFromWindow(GetParent() != nullptr ? GetParent() : this);
    const wxRect workArea = wxDisplay(displayIndex == wxNOT_FOUND ? 0u : static_cast<unsigned>(displayIndex))
                                .GetClientArea();
    const auto [x, y] = PlaceReportWindow(left, top, workArea.GetWidth(), workArea.GetHeight());
    Move(x, y);

    // The toolkit's list measures its lines itself: its horizontal scroll reaches the end of the
    // longest line.
    std::vector<wxString> lines;
    lines.reserve(app.m_errorReport.size());
    for (const ReportEntry& entry : app.m_errorReport) lines.push_back(ToWx(entry.Text.str()));
    if (!lines.empty()) {
        m_listBox->Set(static_cast<unsigned>(lines.size()), lines.data());
        m_listBox->SetSelection(0);
    }

    if (m_bToolTipsCreated == 0) {
        m_listBox->SetToolTip(ToWx(ErrorReportAlertText(static_cast<int>(app.m_errorReport.size()))));
        m_jumpButton->SetToolTip(ToWx(ERROR_REPORT_JUMP_TIP));
        m_bToolTipsCreated = 1;
    }
}

void CErrorReportDialog::OnOK() {
    if (JumpToReportLine(m_pDocument, m_pApp->m_errorReport, m_listBox->GetSelection()) == ReportJump::NoItem) {
        m_beep();
    }
}

void CErrorReportDialog::OnCancel() {
    m_pApp->ResetStatusText(true);
    const wxPoint place = GetPosition();
    m_pApp->WriteProfileIntValue(ERROR_REPORT_SECTION, ERROR_REPORT_LEFT, place.x);
    m_pApp->WriteProfileIntValue(ERROR_REPORT_SECTION, ERROR_REPORT_TOP, place.y);
    Destroy();
}

CErrorReportDialog* FindErrorReportWindow(const wxWindow& owner) {
    for (wxWindow* child : owner.GetChildren()) {
        auto* report = dynamic_cast<CErrorReportDialog*>(child);
        if (report != nullptr && !report->IsBeingDeleted() && !wxPendingDelete.Member(report)) return report;
    }
    return nullptr;
}

void ShowErrorReportFor(wxWindow& owner, CKXAuthorApp& app, CKXAuthorDoc* doc, bool closeOnly) {
    if (CErrorReportDialog* old = FindErrorReportWindow(owner)) old->Destroy();
    if (closeOnly) return;
    if (app.m_errorReport.empty()) {
        app.ResetStatusText(true);
        return;
    }
    app.ShowStatusAlert(ErrorReportAlertText(static_cast<int>(app.m_errorReport.size())), true,
                        REPORT_ALERT_DELAY_MS);
    auto* report = new CErrorReportDialog(app, doc);
    if (!report->Create(&owner)) delete report;
}

}  // namespace kx
