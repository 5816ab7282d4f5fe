#include "shell/main_frame.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "document/kx_author_app.h"
#include "document/kx_message_ids.h"
#include "shell/wx_text.h"

namespace kx {

// The normal rectangle of the main window and its show state in the profile.
namespace {
constexpr int kDefaultLeft = 22;
constexpr int kDefaultTop = 22;
constexpr int kDefaultRight = 790;
constexpr int kDefaultBottom = 578;

wxString IdleText() { return WxLiteral(u8"Kexomind Author は指示を待っています..."); }
}  // namespace

/// The status-bar alert: a highlighted strip over pane 0 that shows one text until the next
/// status text.
class StatusAlertBar : public wxWindow {
public:
    explicit StatusAlertBar(wxWindow* parent) : wxWindow(parent, wxID_ANY) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &StatusAlertBar::OnPaint, this);
        Hide();
    }
    void ShowText(const wxString& text, const wxRect& field) {
        text_ = text;
        SetSize(wxRect(field).Deflate(1));
        Show();
        Refresh();
    }
    [[nodiscard]] const wxString& Text() const { return text_; }
    void Clear() {
        text_.clear();
        Hide();
    }

private:
    void OnPaint(wxPaintEvent&) {
        wxPaintDC dc(this);
        dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
        dc.Clear();
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
        wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        font.SetPixelSize(wxSize(0, 12));
        font.SetWeight(wxFONTWEIGHT_NORMAL);
        dc.SetFont(font);
        dc.SetClippingRegion(GetClientRect());
        dc.DrawText(text_, 2, 2);
    }

    wxString text_;
};

CMainFrame::CMainFrame(CKXAuthorApp& app)
    : m_pApp(&app) {
    // The normal rectangle of the last close; reading a missing value writes its default.
    const int left = app.GetProfileIntDefault("Window Position", "Left", kDefaultLeft);
    const int top = app.GetProfileIntDefault("Window Position", "Top", kDefaultTop);
    const int right = app.GetProfileIntDefault("Window Position", "Right", kDefaultRight);
    const int bottom = app.GetProfileIntDefault("Window Position", "Bottom", kDefaultBottom);
    Create(nullptr, wxID_ANY, AppTitle(), wxPoint(left, top), wxSize(right - left, bottom - top));

    wxStatusBar* status = CreateStatusBar(1);
    status->SetStatusText(IdleText(), 0);
    m_alert = new StatusAlertBar(status);

    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_TIMER, &CMainFrame::OnTimer, this);
}

CMainFrame::~CMainFrame() {
    for (auto& [id, timer] : m_timers) timer->Stop();
}

void CMainFrame::UpdateTitle(std::string_view documentTitle) {
    SetTitle(ToWx(documentTitle) + " - " + AppTitle());
}

void CMainFrame::ResetStatusText(bool idle) {
    m_alert->Clear();
    if (wxStatusBar* status = GetStatusBar()) {
        status->SetStatusText(idle ? IdleText() : wxString(), 0);
        status->Refresh();
    }
}

void CMainFrame::StartTimer(int id, int milliseconds) {
    std::unique_ptr<wxTimer>& timer = m_timers[id];
    if (!timer) timer = std::make_unique<wxTimer>(this, id);
    timer->Start(milliseconds < 1 ? 1 : milliseconds);
}

void CMainFrame::KillTimer(int id) {
    if (const auto it = m_timers.find(id); it != m_timers.end()) it->second->Stop();
}

bool CMainFrame::IsTimerRunning(int id) const {
    const auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->IsRunning();
}

void CMainFrame::DrawStatusAlert(std::string_view text, bool beep) {
    if (beep) wxBell();
    wxStatusBar* status = GetStatusBar();
    if (status == nullptr) return;
    wxRect field;
    status->GetFieldRect(0, field);
    m_alert->ShowText(ToWx(text), field);
}

std::string CMainFrame::GetStatusAlertText() const {
    return m_alert->IsShown() ? FromWx(m_alert->Text()) : std::string();
}

void CMainFrame::OnTimer(wxTimerEvent& event) {
    switch (event.GetId()) {
        case TIMER_STATUS_ALERT:
            KillTimer(TIMER_STATUS_ALERT);
            DrawStatusAlert(m_pApp->m_strAlertText, m_pApp->m_bAlertBeep != 0);
            break;
        default:
            event.Skip();  // the panes' timers are handled by their owners
            break;
    }
}

void CMainFrame::SaveWindowPlacement() {
    CKXAuthorApp& app = *m_pApp;
    const bool shift = wxGetKeyState(WXK_SHIFT);
    // Only a window in its normal state has a normal rectangle to keep.
    if (!IsMaximized() && !IsIconized()) {
        const wxRect rect = shift ? wxRect(kDefaultLeft, kDefaultTop, kDefaultRight - kDefaultLeft,
                                           kDefaultBottom - kDefaultTop)
                                  : GetScreenRect();
        app.WriteProfileIntValue("Window Position", "Left", rect.GetLeft());
        app.WriteProfileIntValue("Window Position", "Top", rect.GetTop());
        app.WriteProfileIntValue("Window Position", "Right", rect.GetLeft() + rect.GetWidth());
        app.WriteProfileIntValue("Window Position", "Bottom", rect.GetTop() + rect.GetHeight());
    }
    app.WriteProfileIntValue("Window Position", "Position", IsMaximized() ? 3 : IsIconized() ? 2 : 1);
    if (shift) {
        // Holding Shift while closing resets the layout and asks for the page script update.
        app.WriteProfileIntValue("Window Position", "Position", 1);
        app.WriteProfileIntValue("Update Flag", CKXAuthorApp::SCRIPT_UPDATE_ENTRY, 1);
    }
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    m_pApp->m_bFrameClosing = 1;
    SaveWindowPlacement();
    for (auto& [id, timer] : m_timers) timer->Stop();
    event.Skip();  // the frame is destroyed
}

}  // namespace kx
