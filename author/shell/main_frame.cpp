#include "shell/main_frame.h"

#include "gui/command_wait.h"

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>

#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "forms/chase_focus_form_view.h"
#include "gui/dialog_placement.h"
#include "gui/gtk_calls.h"
#include "gui/lock_indicators.h"
#include "gui/menu_keys.h"
#include "shell/clipboard_watch.h"
#include "shell/command_ids.h"
#include "shell/frame_texts.h"
#include "shell/handled_commands.h"
#include "shell/item_forms.h"
#include "shell/kx_message_event.h"
#include "shell/left_view.h"
#include "shell/notice_bar.h"
#include "shell/picture_commands.h"
#include "shell/splash_window.h"
#include "shell/startup_trace.h"
#include "shell/toolbar_look.h"
#include "shell/ui_resources.h"
#include "shell/under_view.h"
#include "shell/wx_text.h"

namespace kx {

// The normal rectangle of the main window, its show state and the pane sizes in the profile.
// The first window is as large as a 1366x768 screen allows with a panel, so that the property
// forms show whole beside the tree (with the desktop's fonts and themes they are wider than the
// classic 768x556 window gave them), and the form's row takes most of the height.
namespace {
constexpr int kDefaultLeft = 22;
constexpr int kDefaultTop = 22;
constexpr int kDefaultRight = 1002;
constexpr int kDefaultBottom = 722;
constexpr int kDefaultTreeWidth = 224;
constexpr int kDefaultUpperHeight = 360;
constexpr int kLeastPaneSize = 120;  // the tree, the form, the upper row and the preview
constexpr const char* PANE_SIZE_SECTION = "Pain Size";  // spelled so in every profile

/// The status panes: prompts, online indicator, browser, item position, score total, and the
/// caps-lock and num-lock indicators.
enum StatusPane { PANE_PROMPT, PANE_ONLINE, PANE_BROWSER, PANE_POSITION, PANE_SCORE, PANE_CAPS, PANE_NUM, PANE_COUNT };
constexpr int ONLINE_ICON_ON = 207;
constexpr int ONLINE_ICON_OFF = 208;

wxString IdleText() { return WxLiteral(u8"Kexomind Author は指示を待っています..."); }

/// Gives the status panes their widths (the prompt pane stretches, the others as wide as their
/// texts). A narrow bar keeps half its width for the prompt pane, and the other panes share the
/// rest in proportion to their widths, so that no pane vanishes.
void FitStatusPanes(wxStatusBar& status, const std::array<int, PANE_COUNT>& widths) {
    const int barWidth = status.GetClientSize().GetWidth();
    int fixed = 0;
    for (int pane = PANE_PROMPT + 1; pane < PANE_COUNT; ++pane) fixed += widths[pane];
    std::array<int, PANE_COUNT> shown = widths;
    if (barWidth > 0 && barWidth - fixed < barWidth / 2) {
        shown[PANE_PROMPT] = barWidth / 2;
        for (int pane = PANE_PROMPT + 1; pane < PANE_COUNT; ++pane) shown[pane] = -widths[pane];
    }
    status.SetStatusWidths(PANE_COUNT, shown.data());
}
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

CMainFrame::CMainFrame(CKXAuthorApp& app, CKXAuthorDoc& doc) : m_pApp(&app), m_pDoc(&doc) {
    // The normal rectangle of the last close; reading a missing value writes its default.
    const int keptLeft = app.GetProfileIntDefault("Window Position", "Left", kDefaultLeft);
    const int keptTop = app.GetProfileIntDefault("Window Position", "Top", kDefaultTop);
    const int right = app.GetProfileIntDefault("Window Position", "Right", kDefaultRight);
    const int bottom = app.GetProfileIntDefault("Window Position", "Bottom", kDefaultBottom);
    TraceStartup("frame start");
    // Always on the screen, whole: a display taken away or a smaller screen since.
    const wxRect place = KeptPlaceOnScreen(wxRect(keptLeft, keptTop, right - keptLeft, bottom - keptTop));
    const int left = place.x;
    const int top = place.y;
    m_keptSize = place.GetSize();
    Create(nullptr, wxID_ANY, AppTitle(), wxPoint(left, top), m_keptSize);
    RegisterHandledCommands({ID_EDIT_PROPERTY_FORM, ID_EDIT_PROPERTY_JUMP});
    BindPageCommands();
    BindBuilderCommand();
    BindPasteCommand();
    BindHelpCommands();
    BindPictureCommands(*this);

    TraceStartup("frame created, commands bound");
    if (!LoadUiResources(app.GetProgramFolder())) return;
    TraceStartup("ui resources");
    wxMenuBar* menus = LoadMainMenuBar();
    if (menus == nullptr) return;
    SetMenuBar(menus);
    // "名前の変更(&N)" and "次のプロパティ ページ(&N)" share their letter, whatever is enabled.
    LetSharedAccessKeysTakeTurns(*menus);
    // The menus show the pictures of the toolbars beside their commands.
    TraceStartup("menus");
    m_menuManager.Install(this);
    for (const int toolbar : {CCoolMenuManager::TOOLBAR_MAIN, CCoolMenuManager::TOOLBAR_INSERT,
                              CCoolMenuManager::TOOLBAR_FORMAT}) {
        static_cast<void>(m_menuManager.LoadToolbar(toolbar));
    }
    TraceStartup("menu pictures");
    BindRecentFileMenu();
    InstallAccelerators();
    TraceStartup("recent, accelerators");
    CreateClient();
    TraceStartup("client panes");
    if (!CreateToolBars()) return;
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_wndMainBar, 0, wxEXPAND);
    column->Add(m_wndFormatBar, 0, wxEXPAND);
    column->Add(m_wndInsertBar, 0, wxEXPAND);
    column->Add(m_wndSplitter, 1, wxEXPAND);
    // A word about the author's text (see NoticeBar) stands below the panes, which give it
    // their height from their bottom: the tree and the form keep their places and the keys.
    column->Add(new NoticeBar(this), 0, wxEXPAND);
    SetSizer(column);
    TraceStartup("toolbars");
    CreateStatusPanes();
    TraceStartup("status");
    CSplashWindow::ShowSplashScreen(this);
    TraceStartup("splash");
    SetBrowserIndicator(app.m_nTargetBrowser);
    // The panes take their sizes now, so that they are right even before the window shows.
    Layout();
    // A window manager may place a new window by its own rule, even after the program asked for
    // the kept position: once the window is shown it is put back at the kept position whenever
    // it is moved elsewhere, until it has stood there once (for a few seconds at most, so that
    // the author's own moves are never undone).
    m_keptPosition = wxPoint(left, top);
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown() || m_bPlaced) return;
        m_bPlaced = true;
        m_placeUntil = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        auto place = [this] {
            if (PlaceSettled() || IsMaximized() || IsIconized()) return;
            if (GetPosition() == m_keptPosition) {
                m_bPlaceReached = true;
                return;
            }
            Move(m_keptPosition);
        };
        // Once settled, the author's moves post nothing more.
        Bind(wxEVT_MOVE, [this, place](wxMoveEvent& move) {
            move.Skip();
            if (!PlaceSettled()) CallAfter(place);
        });
        CallAfter([this] {
            if (!IsMaximized() && !IsIconized()) Move(m_keptPosition);
        });
    });
    m_bCreated = true;
    TraceStartup("frame end");
}

bool CMainFrame::HasItsKeptSize() const {
    return IsMaximized() || IsIconized() || GetSize() == m_keptSize;
}

bool CMainFrame::StandsAtItsKeptPlace() const {
    if (IsMaximized() || IsIconized()) return true;
    return GetSize() == m_keptSize && (PlaceSettled() || GetPosition() == m_keptPosition);
}

bool CMainFrame::PlaceSettled() const {
    return m_bPlaceReached || (m_bPlaced && std::chrono::steady_clock::now() > m_placeUntil);
}

CMainFrame::~CMainFrame() {
    for (auto& [id, timer] : m_timers) timer->Stop();
}

void CMainFrame::CreateClient() {
    m_wndSplitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                         wxSP_3D | wxSP_LIVE_UPDATE);
    m_wndTopSplitter = new wxSplitterWindow(m_wndSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                            wxSP_3D | wxSP_LIVE_UPDATE);
    // No pane shrinks below a usable size: once the preview (or the form) is down to it, a
    // smaller window takes the rest from the upper row (or the tree), and a sash is never
    // dragged past it.
    m_wndSplitter->SetMinimumPaneSize(kLeastPaneSize);
    m_wndTopSplitter->SetMinimumPaneSize(kLeastPaneSize);
    m_pLeftView = new CLeftView(m_wndTopSplitter, *m_pDoc, *m_pApp);
    TraceStartup("tree view");
    // The form pane starts empty: the initial update selects an item, and its selection puts
    // that item's form in the pane once the window shows (building a form here only to replace
    // it costs start-up).
    m_pFormView = new wxPanel(m_wndTopSplitter, FORM_IDD_BY_KIND[ITEM_ROOT]);
    TraceStartup("form pane");
    m_pUnderView = new CUnderView(m_wndSplitter, *m_pApp);
    TraceStartup("preview view");
    m_wndTopSplitter->SplitVertically(
        m_pLeftView, m_pFormView, m_pApp->GetProfileIntDefault(PANE_SIZE_SECTION, "Width", kDefaultTreeWidth));
    m_wndSplitter->SplitHorizontally(
        m_wndTopSplitter, m_pUnderView,
        m_pApp->GetProfileIntDefault(PANE_SIZE_SECTION, "Height", kDefaultUpperHeight));
}

bool CMainFrame::CreateToolBars() {
    m_wndMainBar = LoadToolBar(this, "TOOLBAR_MAIN");
    m_wndFormatBar = LoadToolBar(this, "TOOLBAR_FORMAT");
    m_wndInsertBar = LoadToolBar(this, "TOOLBAR_INSERT");
    if (m_wndMainBar == nullptr || m_wndFormatBar == nullptr || m_wndInsertBar == nullptr) return false;
    // The bars fit the first window with buttons of the classic size; a theme without style
    // sheets keeps its own.
    for (wxToolBar* bar : {m_wndMainBar, m_wndFormatBar, m_wndInsertBar}) {
        static_cast<void>(UseCompactToolBarButtons(*bar));
        GiveToolsTheirTexts(*bar, GetMenuBar());
        RedrawBarWhenResized(*bar);
    }
    return SetUpFormatToolBar();
}

void CMainFrame::CreateStatusPanes() {
    wxStatusBar* status = CreateStatusBar(PANE_COUNT);
    // Every pane is as wide as the largest text it shows with the field's padding (the position
    // and the score total never narrower than their classic widths), and the bar as high as its
    // Japanese texts, whose glyphs come from a taller font than the Latin ones.
    const int padding = 12;
    const auto fits = [&](const wxString& text, int least) {
        return std::max(least, status->GetTextExtent(text).GetWidth() + padding);
    };
    const int browserWidth = fits("NN", 16);
    const int positionWidth = fits(ToWx(ItemPositionText(9999, 9999)), 88);
    const int scoreWidth = fits(ToWx(ScoreTotalText(99999, 999)), 112);
    const int lockWidth = fits("CAP", 0);
    const std::array<int, PANE_COUNT> widths = {-1, 12, browserWidth, positionWidth, scoreWidth, lockWidth, lockWidth};
    FitStatusPanes(*status, widths);
    status->Bind(wxEVT_SIZE, [status, widths](wxSizeEvent& event) {
        event.Skip();
        FitStatusPanes(*status, widths);
    });
    status->SetMinHeight(status->GetTextExtent(IdleText() + "Ag").GetHeight() + 2 * status->GetBorderY());
    SetStatusBarPane(PANE_PROMPT);
    status->SetStatusText(IdleText(), PANE_PROMPT);
    m_alert = new StatusAlertBar(status);
}

int CMainFrame::GetUpperRowHeight() const { return m_pLeftView->GetSize().GetHeight(); }

int CMainFrame::GetTreePaneWidth() const { return m_pLeftView->GetSize().GetWidth(); }

void CMainFrame::OnInitialUpdate() {
    TraceStartup("initial update");
    m_pLeftView->OnInitialUpdate();
    TraceStartup("initial update end");
    // A material shown afresh (opened, new, closed) starts with the keys in the tree, whichever
    // pane had them before: the keys typed on meanwhile go from there where they lead (a Tab
    // into the new form, which stands in its pane by now).
    MakeActivePane(m_pLeftView);
    UpdateTitle(false);
}

void CMainFrame::UpdateAllViews(int hint) {
    m_pLeftView->OnUpdate(hint);
    if (auto* form = dynamic_cast<CChaseFocusFormView*>(m_pFormView)) form->OnUpdate(hint);
    m_pUnderView->OnUpdate(hint);
}

void CMainFrame::UpdateTitle(bool activate) {
    if (activate) MakeActivePane(m_pFormView);
    SetTitle(ToWx(m_pDoc->GetTitle()) + " - " + AppTitle());
}

void CMainFrame::ResetStatusText(bool idle) {
    m_alert->Clear();
    if (wxStatusBar* status = GetStatusBar()) {
        status->SetStatusText(idle ? IdleText() : wxString(), PANE_PROMPT);
        status->Refresh();
    }
}

void CMainFrame::DoGiveHelp(const wxString& text, bool show) {
    wxStatusBar* status = GetStatusBar();
    if (status == nullptr) return;
    if (show) {
        m_alert->Clear();  // a prompt replaces the alert, as every status text does
        wxFrame::DoGiveHelp(text, true);
        return;
    }
    // The idle prompt comes back, unless something else was written over the prompt meanwhile.
    const bool promptShown = status->GetStatusText(PANE_PROMPT) == m_lastHelpShown;
    wxFrame::DoGiveHelp(text, false);
    if (promptShown) status->SetStatusText(IdleText(), PANE_PROMPT);
}

void CMainFrame::SetStatusPaneText(std::string_view text) {
    m_alert->Clear();
    if (wxStatusBar* status = GetStatusBar()) status->SetStatusText(ToWx(text), PANE_PROMPT);
}

std::string CMainFrame::GetStatusPaneText(int pane) const {
    const wxStatusBar* status = GetStatusBar();
    return status != nullptr ? FromWx(status->GetStatusText(pane)) : std::string();
}

void CMainFrame::SetBrowserIndicator(int browser) {
    if (wxStatusBar* status = GetStatusBar()) status->SetStatusText(ToWx(BrowserCodeText(browser)), PANE_BROWSER);
}

void CMainFrame::StartTimer(int id, int milliseconds) {
    std::unique_ptr<wxTimer>& timer = m_timers[id];
    if (!timer) {
        timer = std::make_unique<wxTimer>(this, id);
        // The status bar's indicators go on blinking while a command waits for its transfer.
        if (id == TIMER_STATUS_ALERT || id == TIMER_FTP_ONLINE) LetTimerRunWhileHeld(*this, id);
    }
    timer->Start(milliseconds < 1 ? 1 : milliseconds);
}

void CMainFrame::KillTimer(int id) {
    if (const auto it = m_timers.find(id); it != m_timers.end()) it->second->Stop();
    // The online indicator goes out with the FTP work it shows: it is not left lit.
    if (id == TIMER_FTP_ONLINE && m_pOnlineIndicator != nullptr) {
        m_pOnlineIndicator->Hide();
        m_bOnlineLit = false;
    }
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
    status->GetFieldRect(PANE_PROMPT, field);
    m_alert->ShowText(ToWx(text), field);
}

std::string CMainFrame::GetStatusAlertText() const {
    return m_alert->IsShown() ? FromWx(m_alert->Text()) : std::string();
}

void CMainFrame::DrawOnlineIndicator() {
    wxStatusBar* status = GetStatusBar();
    if (status == nullptr) return;
    wxRect field;
    status->GetFieldRect(PANE_ONLINE, field);
    m_bOnlineLit = !m_bOnlineLit;  // the first drawing shows the lit lamp
    const wxBitmap picture = LoadIconResource(m_bOnlineLit ? ONLINE_ICON_ON : ONLINE_ICON_OFF);
    if (m_pOnlineIndicator == nullptr) {
        m_pOnlineIndicator = new wxStaticBitmap(status, wxID_ANY, picture, field.GetTopLeft());
    } else {
        m_pOnlineIndicator->SetBitmap(picture);
        m_pOnlineIndicator->Move(field.GetTopLeft());
        m_pOnlineIndicator->Show();
    }
}

void CMainFrame::OnTimer(wxTimerEvent& event) {
    switch (event.GetId()) {
        case TIMER_STATUS_ALERT:
            KillTimer(TIMER_STATUS_ALERT);
            DrawStatusAlert(m_pApp->m_strAlertText, m_pApp->m_bAlertBeep != 0);
            break;
        case TIMER_AUTO_PREVIEW:
            KillTimer(TIMER_AUTO_PREVIEW);
            SendKXMessage(*m_pLeftView->GetEventHandler(), WM_COMMAND, ID_KX_UPDATE_PREVIEW, 0);
            break;
        case TIMER_FTP_ONLINE:
            DrawOnlineIndicator();
            break;
        default:
            break;  // other timers that reach the frame do nothing
    }
}

void CMainFrame::PutFormAwaitingShow() {
    if (!m_formAfterShow || !IsShown()) return;
    const int dialogId = *m_formAfterShow;
    m_formAfterShow.reset();
    static_cast<void>(PutItemForm(dialogId));
}

void CMainFrame::OnIdle(wxIdleEvent& event) {
    PutFormAwaitingShow();
    // The lock indicators show the state of their keys.
    if (wxStatusBar* status = GetStatusBar()) ShowLockIndicators(*status, PANE_CAPS, PANE_NUM);
    event.Skip();
}

void CMainFrame::SaveWindowPlacement() {
    CKXAuthorApp& app = *m_pApp;
    const bool shift = wxGetKeyState(WXK_SHIFT);
    app.WriteProfileIntValue(PANE_SIZE_SECTION, "Height", shift ? kDefaultUpperHeight : GetUpperRowHeight());
    app.WriteProfileIntValue(PANE_SIZE_SECTION, "Width", shift ? kDefaultTreeWidth : GetTreePaneWidth());
    // Only a window in its normal state has a normal rectangle to keep, and only once it stands
    // on the screen: a window the window manager has not yet placed (closed straight after the
    // start) keeps the place it was given.
    if (!IsMaximized() && !IsIconized() && (shift || ToolkitWindowMappedOnDisplay(GetHandle()))) {
        // The place the author sees, frame and title bar included: the one the next start
        // moves the window to.
        const wxRect rect = shift ? wxRect(kDefaultLeft, kDefaultTop, kDefaultRight - kDefaultLeft,
                                           kDefaultBottom - kDefaultTop)
                                  : ShownPlace(*this);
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
    // The material's unsaved changes are offered for saving first, unless the end is forced.
    if (event.CanVeto() && !m_pDoc->SaveModified(true)) {
        event.Veto();
        return;
    }
    m_pApp->m_bFrameClosing = 1;
    DestroyJumpWindow();
    SaveWindowPlacement();
    for (auto& [id, timer] : m_timers) timer->Stop();
    event.Skip();  // the frame is destroyed
}

bool CMainFrame::DoPopupMenu(wxMenu* menu, int x, int y) {
    if (menu != nullptr) PutCommandPictures(*menu);
    return wxFrame::DoPopupMenu(menu, x, y);
}

}  // namespace kx
