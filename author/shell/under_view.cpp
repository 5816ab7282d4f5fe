#include "shell/under_view.h"

#include <wx/dialog.h>
#include <wx/filesys.h>
#include <wx/modalhook.h>
#include <wx/sizer.h>
#include <wx/webview.h>

#include <cstdio>
#include <cstdlib>

#include "document/kx_author_app.h"
#include "document/kx_message_ids.h"
#include "path/path_codec.h"
#include "shell/kx_message_event.h"
#include "shell/page_tab_keys.h"
#include "shell/web_process_watch.h"
#include "shell/web_status_text.h"
#include "shell/web_view_painting.h"
#include "shell/startup_trace.h"

namespace kx {
namespace {

/// The anchor that the page writer puts at the selected item of a preview page.
constexpr const char* VIEW_ANCHOR = "A_KXA_VIEW";
constexpr int HINT_RELOAD_PREVIEW = 1;
constexpr int HINT_RELOAD_PREVIEW_AT_ITEM = 2;
/// The status text of a click on an item: this prefix and the item's number.
constexpr const char* ITEM_TAG = "KXA_TAG#";

/// The number of the load that address asked for ("?12" before its anchor); 0 for none.
unsigned long LoadNumberOf(const wxString& address) {
    const wxString query = address.AfterLast('?').BeforeFirst('#');
    unsigned long number = 0;
    return address.Contains("?") && query.ToULong(&number) ? number : 0;
}

}  // namespace

/// The browser draws its page itself and may not take the toolkit's word that a closed window
/// uncovered part of it: each modal dialog that closes asks the pane to draw that part again,
/// once the dialog is gone.
class CUnderView::ClosedDialogRepaint : public wxModalDialogHook {
public:
    explicit ClosedDialogRepaint(CUnderView& view) : m_view(view) { Register(); }
    ~ClosedDialogRepaint() override { Unregister(); }
    ClosedDialogRepaint(const ClosedDialogRepaint&) = delete;
    ClosedDialogRepaint& operator=(const ClosedDialogRepaint&) = delete;

protected:
    int Enter(wxDialog*) override { return wxID_NONE; }
    void Exit(wxDialog* dialog) override {
        const wxRect stood = dialog->GetScreenRect();
        m_view.CallAfter([view = &m_view, stood] { view->RepaintUncovered(stood); });
    }

private:
    CUnderView& m_view;
};

CUnderView::~CUnderView() = default;

void CUnderView::RepaintUncovered(const wxRect& screenRect) {
    if (m_pBrowser == nullptr || !m_pBrowser->IsShownOnScreen()) return;
    const wxRect browser = m_pBrowser->GetScreenRect();
    if (!browser.Intersects(screenRect)) return;
    wxRect uncovered = browser.Intersect(screenRect);
    uncovered.SetPosition(m_pBrowser->ScreenToClient(uncovered.GetPosition()));
    m_pBrowser->RefreshRect(uncovered);
}

CUnderView::CUnderView(wxWindow* parent, CKXAuthorApp& app) : wxPanel(parent, wxID_ANY), m_pApp(&app) {
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) return;
    StartBrowsersWithoutAcceleration();
    TraceStartup("webview new start");
    m_pBrowser = wxWebView::New(this, wxID_ANY, wxWebViewDefaultURLStr);
    TraceStartup("webview new");
    if (m_pBrowser == nullptr) return;
    PaintWithoutAcceleration(*m_pBrowser);
    m_closedDialogRepaint = std::make_unique<ClosedDialogRepaint>(*this);
    m_pageTabKeys = std::make_unique<CPageTabKeys>(*m_pBrowser);
    m_loadBound.SetOwner(this);
    Bind(wxEVT_TIMER, &CUnderView::OnLoadBound, this, m_loadBound.GetId());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pBrowser, 1, wxEXPAND);
    SetSizer(sizer);
    // A load ends in one of two ways, and either ends the busy time.
    m_pBrowser->Bind(wxEVT_WEBVIEW_LOADED, &CUnderView::OnDownloadComplete, this);
    m_pBrowser->Bind(wxEVT_WEBVIEW_ERROR, &CUnderView::OnDownloadComplete, this);
    // A web process that ends under a load never reports the load's end: without this the tree
    // would wait for it for ever.
    WatchWebProcessEnd(*m_pBrowser, [this] { CallAfter(&CUnderView::OnWebProcessEnded); });
    ForwardStatusTexts(*m_pBrowser, [this](const wxString& text) { OnStatusTextChange(text); });
    TraceStartup("status texts");
    // A turn of the wheel over the page first makes the preview the active pane, as over the
    // tree and the form; the page scrolls as usual.
    m_pBrowser->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
        SendToFrame(ID_KX_WHEEL_PANE);
        event.Skip();
    });
}

void CUnderView::SendToFrame(int command) {
    if (wxWindow* frame = wxGetTopLevelParent(this)) SendKXMessage(*frame->GetEventHandler(), WM_COMMAND, command, 0);
}

void CUnderView::OnUpdate(int hint) {
    if (hint != HINT_RELOAD_PREVIEW && hint != HINT_RELOAD_PREVIEW_AT_ITEM) return;
    // Switched off, and not just now: the pane keeps what it shows.
    if (m_pApp->m_bAutoPreview == 0 && m_pApp->m_bAutoPreviewBefore == 0) return;
    const std::string page = m_pApp->GetPreviewFilePath();
    if (page.empty()) return;
    const std::string native = NativePath(page).string();
    const wxString file = wxFileSystem::FileNameToURL(wxFileName(wxString::FromUTF8(native)));
    const wxString anchor = hint == HINT_RELOAD_PREVIEW_AT_ITEM ? wxString("#") + VIEW_ANCHOR : wxString();
    m_strUrl = file + anchor;
    m_strPageUrl = file;
    m_strAnchor = anchor;
    if (m_pBrowser == nullptr) return;
    // A load under way stops; the browser reports no end for it, and the end of the new load
    // ends the busy time. A load that had not ended by its bound has its web process ended: a
    // page it never finishes keeps it at work (and takes the new page's load with it), and the
    // new page loads in a new process.
    if (m_bLoadOverdue) {
        m_bLoadOverdue = false;
        if (!EndWebProcess(*m_pBrowser)) m_pBrowser->Stop();
    } else if (m_pApp->m_bPreviewBusy != 0) {
        m_pBrowser->Stop();
    }
    m_pApp->m_bPreviewBusy = 1;
    Load();
}

void CUnderView::Load() {
    // Each load has a number of its own, so that the page is read again from the disk even when
    // only its anchor changed, and the end of an earlier load is told from the end of this one.
    m_pBrowser->LoadURL(m_strPageUrl + wxString::Format("?%u", ++m_nLoads) + m_strAnchor);
    m_loadBound.StartOnce(TIMER_PREVIEW_WAIT_MS);
}

void CUnderView::OnLoadBound(wxTimerEvent&) {
    if (m_pApp->m_bPreviewBusy == 0) return;
    // The page goes on loading, if it ever ends; the item commands and the waits for the
    // preview are the author's again, and the next page replaces this one's process.
    std::fputs("KXAuthor: the preview's page did not load within its bound\n", stderr);
    m_pApp->m_bPreviewBusy = 0;
    m_bLoadOverdue = true;
}

void CUnderView::OnWebProcessEnded() {
    std::fputs("KXAuthor: the preview's browser process ended unexpectedly\n", stderr);
    m_bLoadOverdue = false;
    m_loadBound.Stop();
    if (m_pApp->m_bPreviewBusy != 0) {
        // The load under way will never end: the busy time ends here, so that the item
        // commands are the author's again.
        m_pApp->m_bPreviewBusy = 0;
    }
    // The page is shown again by a new process, once: a page that ends its process each time
    // stays blank until the next change asks for it.
    if (m_nEndsInARow++ > 0 || m_strPageUrl.empty()) return;
    m_pApp->m_bPreviewBusy = 1;
    Load();
}

void CUnderView::OnDownloadComplete(wxWebViewEvent& event) {
    event.Skip();
    if (LoadNumberOf(event.GetURL()) != m_nLoads) return;
    // Also an end after the bound: the process did finish the page.
    m_bLoadOverdue = false;
    m_loadBound.Stop();
    if (m_pApp->m_bPreviewBusy == 0) return;
    if (event.GetEventType() == wxEVT_WEBVIEW_LOADED) m_nEndsInARow = 0;
    m_pApp->m_bPreviewBusy = 0;
}

void CUnderView::OnStatusTextChange(const wxString& text) {
    if (!text.StartsWith(ITEM_TAG)) return;
    const int item = std::atoi(text.Mid(std::char_traits<char>::length(ITEM_TAG)).utf8_str());
    if (wxWindow* frame = wxGetTopLevelParent(this)) {
        PostKXMessage(*frame->GetEventHandler(), WM_KX_SELECT_ITEM, static_cast<std::uintptr_t>(item), 0);
    }
}

}  // namespace kx
