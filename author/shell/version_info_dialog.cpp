/*
 * Builds and runs a modal box that puts a local HTML page above a version line and an OK button.
 * The button and a page that sets its status text to "OK" both end in OnOK, which closes the box
 * or, with Shift down, reports version numbers and leaves it open. Without a browser backend the
 * box still works, with only the version line and button.
 */
#include "shell/version_info_dialog.h"

#include <wx/button.h>
#include <wx/filesys.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include <cstdio>

#include "constants/kx_constants.h"
#include "document/kx_author_app.h"
#include "path/path_codec.h"
#include "shell/web_status_text.h"
#include "shell/web_view_painting.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

constexpr int VERSION_TEXT_ID = 1110;
constexpr int VIEW_ID = 101;
/// The document format written by this program and the version of its page scripts.
constexpr int SAVED_DOCUMENT_VERSION = 310;
constexpr int SCRIPT_VERSION = 31004;

}  // namespace

/// The edition and revision shown after the version.
const std::string EDITION_TEXT = "Standard Edition for Linux";

namespace {

}  // namespace

wxString CVersionInfoDlg::PageUrl(const CKXAuthorApp& app) {
    // The file name is appended without a separator, so the program folder has to end with one.
    return wxFileSystem::FileNameToURL(wxFileName(wxString::FromUTF8(NativePath(app.GetProgramFolder() + "ui/about.htm").string())));
}

CVersionInfoDlg::CVersionInfoDlg(wxWindow* parent, CKXAuthorApp& app)
    : wxDialog(parent, wxID_ANY, WxLiteral(u8"Kexomind Author のバージョン情報")), m_app(app) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    if (wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) {
        // Has to come before the view is made, because the browser library reads this setting when
        // it creates its first view.
        StartBrowsersWithoutAcceleration();
        m_pView = wxWebView::New(this, VIEW_ID, PageUrl(app), wxDefaultPosition, FromDIP(wxSize(440, 330)));
    }
    if (m_pView != nullptr) {
        column->Add(m_pView, 1, wxEXPAND | wxALL, 8);
        ForwardStatusTexts(*m_pView, [this](const wxString& text) { OnStatusTextChange(text); });
        m_pView->Bind(wxEVT_WEBVIEW_NEWWINDOW, &CVersionInfoDlg::OnNewWindow, this);
    }
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_staticVersion = new wxStaticText(this, VERSION_TEXT_ID, ToWx(VERSION_TEXT + " " + EDITION_TEXT));
    row->Add(m_staticVersion, 1, wxALIGN_CENTER_VERTICAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    row->Add(ok, 0);
    column->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(column);
    // OnOK does not skip the event, so the dialog's default closing on wxID_OK does not run and
    // EndModal alone decides.
    Bind(wxEVT_BUTTON, &CVersionInfoDlg::OnOK, this, wxID_OK);
    CentreOnParent();
}

void CVersionInfoDlg::OnOK(wxCommandEvent&) {
    if (!m_app.Host().IsShiftDown()) {
        EndModal(wxID_OK);
        return;
    }
    char text[512];
    // The first pass only joins the four sentences: their %d marks arrive as arguments and stay
    // unexpanded until the second pass.
    std::snprintf(text, sizeof text, "%s%s%s%s", Cp932Literal(u8"編集しているドキュメントのバージョンは %d です。\n").c_str(),
                  Cp932Literal(u8"保存するとドキュメントのバージョンは %d になります。\n\n").c_str(),
                  Cp932Literal(u8"編集しているドキュメントの管理番号は %d です。\n\n").c_str(),
                  Cp932Literal(u8"出力するスクリプト ファイルのバージョンは %d です。").c_str());
    char message[512];
    // The values must follow the order of the sentences; a document of version 300 gives 300, then
    // 310, its management number and 31004.
    std::snprintf(message, sizeof message, text, m_app.m_nDocVersion, SAVED_DOCUMENT_VERSION,
                  static_cast<int>(m_app.m_tDocCreated), SCRIPT_VERSION);
    m_app.MessageBoxText(message);
}

void CVersionInfoDlg::OnStatusTextChange(const wxString& text) {
    if (m_bOkPosted != 0 || text != "OK") return;
    m_bOkPosted = 1;
    // Deferred so that the browser's message handler returns before the dialog closes.
    CallAfter([this] {
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        OnOK(ok);
    });
}

void CVersionInfoDlg::OnNewWindow(wxWebViewEvent& event) {
    // The page's links open in the desktop's browser.
    wxLaunchDefaultBrowser(event.GetURL());
}

void OnAppAbout(wxWindow* parent, CKXAuthorApp& app) {
    CVersionInfoDlg dialog(parent, app);
    dialog.ShowModal();
}

}  // namespace kx
