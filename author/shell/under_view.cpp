#include "shell/under_view.h"

#include <wx/filesys.h>
#include <wx/sizer.h>
#include <wx/webview.h>

#include "document/kx_author_app.h"
#include "path/path_codec.h"

namespace kx {
namespace {

/// The anchor that the page writer puts at the selected item of a preview page.
constexpr const char* VIEW_ANCHOR = "A_KXA_VIEW";
constexpr int HINT_RELOAD_PREVIEW = 1;
constexpr int HINT_RELOAD_PREVIEW_AT_ITEM = 2;

}  // namespace

CUnderView::CUnderView(wxWindow* parent, CKXAuthorApp& app) : wxPanel(parent, wxID_ANY), m_pApp(&app) {
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) return;
    m_pBrowser = wxWebView::New(this, wxID_ANY, wxWebViewDefaultURLStr);
    if (m_pBrowser == nullptr) return;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pBrowser, 1, wxEXPAND);
    SetSizer(sizer);
}

void CUnderView::OnUpdate(int hint) {
    if (hint != HINT_RELOAD_PREVIEW && hint != HINT_RELOAD_PREVIEW_AT_ITEM) return;
    const std::string page = m_pApp->GetPreviewFilePath();
    if (page.empty()) return;
    const std::string native = NativePath(page).string();
    m_strUrl = wxFileSystem::FileNameToURL(wxFileName(wxString::FromUTF8(native)));
    if (hint == HINT_RELOAD_PREVIEW_AT_ITEM) m_strUrl += wxString("#") + VIEW_ANCHOR;
    if (m_pBrowser != nullptr) m_pBrowser->LoadURL(m_strUrl);
}

}  // namespace kx
