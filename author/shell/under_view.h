// The preview pane of the main window.
#pragma once

#include <wx/panel.h>
#include <wx/timer.h>

#include <memory>

class wxWebView;
class wxWebViewEvent;

namespace kx {

class CKXAuthorApp;
class CPageTabKeys;

/// The live preview of the material: an embedded browser (WebKitGTK) that shows the
/// application's preview page. It loads the page again on each update of the document (hint 1),
/// at the selected item's anchor for hint 2. From the start of a load until it ends the
/// application's busy flag is set (the item commands are disabled meanwhile; the tree and the
/// form stay the author's, and the page follows the latest selection): an update during a load
/// stops it and starts the new one, whose end ends the busy time. When the browser's web
/// process ends under a load, the busy time ends too and the page is loaded again (once) by a
/// new process. A load that has not ended within the bound of every wait for the preview (15 s)
/// ends the busy time all the same; the next load ends its web process first (a page it never
/// finishes keeps it at work) and starts in a new one.
/// A click on an item of the page ("KXA_TAG#" and its number as the status text) asks the
/// main window to select that item (WM_KX_SELECT_ITEM). Where a dialog of the program stood
/// over the pane, the pane draws its page again once the dialog closes. Without a browser
/// engine the pane stays empty.
class CUnderView : public wxPanel {
public:
    CUnderView(wxWindow* parent, CKXAuthorApp& app);
    ~CUnderView() override;

    /// Tab and Shift+Tab go round the tree and the form: the page takes the keys when the author
    /// clicks into it (its own Tab steps through its fields and then out to the tree or the form).
    [[nodiscard]] bool AcceptsFocusFromKeyboard() const override { return false; }

    /// The document's views are updated with hint.
    void OnUpdate(int hint);
    /// The address the browser was last asked to show; empty before the first update.
    [[nodiscard]] const wxString& GetRequestedUrl() const { return m_strUrl; }
    /// The browser of the pane; null without a browser engine.
    [[nodiscard]] wxWebView* GetBrowser() const { return m_pBrowser; }

private:
    /// Asks the browser for the page and anchor last asked for, under a new load number.
    void Load();
    void OnDownloadComplete(wxWebViewEvent& event);
    /// The load under way has not ended within its bound.
    void OnLoadBound(wxTimerEvent& event);
    /// The browser's web process ended: ends the busy time of a load it leaves unfinished and
    /// shows the page again.
    void OnWebProcessEnded();
    void OnStatusTextChange(const wxString& text);
    void SendToFrame(int command);
    /// Draws the page again where screenRect (a closed window's place) covered the browser.
    void RepaintUncovered(const wxRect& screenRect);

    class ClosedDialogRepaint;
    std::unique_ptr<ClosedDialogRepaint> m_closedDialogRepaint;
    std::unique_ptr<CPageTabKeys> m_pageTabKeys;

    CKXAuthorApp* m_pApp;
    wxWebView* m_pBrowser = nullptr;
    wxString m_strUrl;
    /// m_strUrl without its anchor, and the anchor ("#..." or empty).
    wxString m_strPageUrl;
    wxString m_strAnchor;
    /// Loads so far: each load asks for a fresh copy of the page, also when only its anchor is new.
    unsigned m_nLoads = 0;
    /// Ends of the web process since the last load that finished.
    unsigned m_nEndsInARow = 0;
    /// Runs from the start of each load to its end, for the load's bound.
    wxTimer m_loadBound;
    /// Whether the last load passed its bound and has not ended since.
    bool m_bLoadOverdue = false;
};

}  // namespace kx
