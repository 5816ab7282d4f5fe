// Help > "バージョン情報": the About box of the program.
#pragma once

#include <wx/dialog.h>

#include <string>

class wxStaticText;
class wxWebView;
class wxWebViewEvent;

namespace kx {

class CKXAuthorApp;

/// The edition and revision of the program, shown after its version.
extern const std::string EDITION_TEXT;

/// "Kexomind Author のバージョン情報": the program's page (ui/about.htm beside the program) in an
/// embedded browser above the version text. OK closes it; OK with Shift held shows the version
/// numbers of the open document, of the saved file format and of the page scripts instead. A page
/// that sets its status text to "OK" closes it as OK does (once).
class CVersionInfoDlg : public wxDialog {
public:
    CVersionInfoDlg(wxWindow* parent, CKXAuthorApp& app);

    [[nodiscard]] wxWebView* GetView() const { return m_pView; }
    [[nodiscard]] wxStaticText* VersionText() const { return m_staticVersion; }
    /// The address of the page shown.
    [[nodiscard]] static wxString PageUrl(const CKXAuthorApp& app);

private:
    void OnOK(wxCommandEvent& event);
    void OnStatusTextChange(const wxString& text);
    void OnNewWindow(wxWebViewEvent& event);

    CKXAuthorApp& m_app;
    wxStaticText* m_staticVersion = nullptr;
    wxWebView* m_pView = nullptr;
    /// A close request of the page has been taken.
    int m_bOkPosted = 0;
};

/// Runs the About box over parent.
void OnAppAbout(wxWindow* parent, CKXAuthorApp& app);

}  // namespace kx
