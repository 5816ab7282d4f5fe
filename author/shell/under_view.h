// The preview pane of the main window.
#pragma once

#include <wx/panel.h>

class wxWebView;

namespace kx {

class CKXAuthorApp;

/// The live preview of the material: an embedded browser (WebKitGTK) that shows the
/// application's preview page. It loads the page again on each update of the document (hint 1),
/// at the selected item's anchor for hint 2. Without a browser engine the pane stays empty.
class CUnderView : public wxPanel {
public:
    CUnderView(wxWindow* parent, CKXAuthorApp& app);

    /// The document's views are updated with hint.
    void OnUpdate(int hint);
    /// The address the browser was last asked to show; empty before the first update.
    [[nodiscard]] const wxString& GetRequestedUrl() const { return m_strUrl; }

private:
    CKXAuthorApp* m_pApp;
    wxWebView* m_pBrowser = nullptr;
    wxString m_strUrl;
};

}  // namespace kx
