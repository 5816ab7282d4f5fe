#include "shell/splash_window.h"

#include <wx/dcclient.h>
#include <wx/event.h>

#include "document/kx_message_ids.h"
#include "gui/gtk_calls.h"
#include "shell/ui_resources.h"

namespace kx {
namespace {

constexpr int SPLASH_BITMAP = 281;

/// A key press, or a press of the left, right or middle mouse button.
bool IsPress(const wxEvent& event) {
    const wxEventType type = event.GetEventType();
    return type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN || type == wxEVT_LEFT_DOWN ||
           type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN;
}

}  // namespace

CSplashWindow* CSplashWindow::s_pSplashWnd = nullptr;
int CSplashWindow::s_bShowSplashWnd = 0;

void CSplashWindow::EnableSplashScreen(bool enable) { s_bShowSplashWnd = enable ? 1 : 0; }

void CSplashWindow::ShowSplashScreen(wxWindow* parent) {
    if (!s_bShowSplashWnd || s_pSplashWnd != nullptr) return;
    auto* splash = new CSplashWindow;
    if (!splash->Create(parent)) {
        delete splash;
        return;
    }
    s_pSplashWnd = splash;
    splash->Update();
}

bool CSplashWindow::PreTranslateAppMessage(const wxEvent& event) {
    if (s_pSplashWnd == nullptr || !IsPress(event)) return false;
    s_pSplashWnd->HideSplashScreen();
    return true;
}

CSplashWindow::~CSplashWindow() {
    if (s_pSplashWnd == this) s_pSplashWnd = nullptr;
}

bool CSplashWindow::Create(wxWindow* parent) {
    m_bitmap = LoadBitmapResource(SPLASH_BITMAP);
    if (!m_bitmap.IsOk()) return false;
    // Above its owner, without border, caption or taskbar entry; the window paints all of itself.
    // The toolkit shows a window the user cannot resize at the size its children ask for, which
    // is none here (1 x 1 pixel): resizable, without a border to do it with, it takes its own.
    if (!wxFrame::Create(parent, wxID_ANY, wxString(), wxDefaultPosition, m_bitmap.GetSize(),
                         wxBORDER_NONE | wxRESIZE_BORDER | wxFRAME_NO_TASKBAR | wxFRAME_TOOL_WINDOW |
                             (parent != nullptr ? wxFRAME_FLOAT_ON_PARENT : 0))) {
        return false;
    }
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CSplashWindow::OnPaint, this);
    Bind(wxEVT_TIMER, &CSplashWindow::OnTimer, this);
    if (parent != nullptr) {
        // The owner shown later is mapped above a window it does not know of when no window
        // manager keeps the splash window on top: it comes back to the top then.
        parent->Bind(wxEVT_SHOW, [](wxShowEvent& event) {
            event.Skip();
            if (event.IsShown() && s_pSplashWnd != nullptr) s_pSplashWnd->Raise();
        });
    }
    m_givesWay = std::make_unique<GivesWayToDialogs>();
    m_timer.SetOwner(this, TIMER_SPLASH);
    m_timer.StartOnce(TIMER_SPLASH_MS);
    // A key pressed in the window itself reaches no wx control (it has none): the toolkit's own
    // key press closes it, seen before wx's handling of the window's keys takes it for nothing.
    static_cast<void>(ConnectToolkitSignal(GetHandle(), "event", &CSplashWindow::OnToolkitEvent, nullptr));
    Show();
    // Showing a frame without children shrinks it here: it takes the picture's size again.
    SetClientSize(m_bitmap.GetSize());
    if (parent != nullptr) CentreOnParent();
    return true;
}

int CSplashWindow::OnToolkitEvent(void* /*window*/, void* event, void* /*data*/) {
    if (!IsToolkitKeyPress(event)) return 0;  // as the toolkit and wx handle it
    if (s_pSplashWnd != nullptr) s_pSplashWnd->HideSplashScreen();
    return 1;  // taken: it goes no further
}

int CSplashWindow::GivesWayToDialogs::Enter(wxDialog*) {
    if (s_pSplashWnd != nullptr) {
        // The dialog takes the keys as it shows: given to the main window meanwhile, they could
        // stay there, with the dialog over it.
        LeaveKeysToNextWindow(s_pSplashWnd->GetHandle());
        s_pSplashWnd->HideSplashScreen();
    }
    return wxID_NONE;  // the dialog shows as it would have
}

void CSplashWindow::HideSplashScreen() {
    m_timer.Stop();
    if (s_pSplashWnd == this) s_pSplashWnd = nullptr;
    wxWindow* owner = GetParent();
    // Off the screen now: its deletion waits for the idle time, which a modal dialog's own loop
    // may not give.
    Hide();
    Destroy();
    if (owner != nullptr) owner->Update();
}

void CSplashWindow::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.DrawBitmap(m_bitmap, 0, 0, false);
}

void CSplashWindow::OnTimer(wxTimerEvent& event) {
    if (event.GetId() == TIMER_SPLASH) HideSplashScreen();
}

}  // namespace kx
