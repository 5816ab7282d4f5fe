// The exports of libKXSLomForm.so: each forwards to the library's one application object, whose
// dialog runner shows the LOM dialog over the caller's window. No exception leaves the library.
#include <wx/app.h>
#include <wx/window.h>

#include "kxs_lom_form_app.h"
#include "kxslomform.h"
#include "lom_dialog.h"
#include "text/cp932.h"

namespace {

using kx::CKXSLomFormApp;

/// Shows the LOM dialog modally over the caller's window (a wxWindow of the same program).
class WxLomDialogRunner final : public kx::LomDialogRunner {
public:
    bool RunLomDialog(void* parent, std::string_view title, CKXSLomFormApp& app) override {
        if (wxTheApp == nullptr) return false;  // no windows in this program
        kx::lomform::CLomDialog dialog(static_cast<wxWindow*>(parent), app);
        dialog.SetTitleText(title);
        return dialog.ShowModal() == wxID_OK;
    }
};

CKXSLomFormApp& App() {
    static WxLomDialogRunner runner;
    static CKXSLomFormApp app(runner);
    return app;
}

template <typename F>
int Guarded(F&& call) {
    try {
        return call();
    } catch (...) {
        return 0;
    }
}

void CopyReport(char* buffer, const std::string& report) {
    if (buffer != nullptr) kx::CopyToFixedField(buffer, KXSLF_REPORT_SIZE, report);
}

}  // namespace

extern "C" {

int KXSLF_Disp(KXSLF_HWND hParent, const char* pszTitle) {
    return Guarded([&] { return App().Disp(hParent, pszTitle != nullptr ? pszTitle : ""); });
}

int KXSLF_Attach(void* pLomMetadata) {
    return Guarded([&] { return App().Attach(static_cast<const kx::LomMetadata*>(pLomMetadata)); });
}

int KXSLF_Detach(void) {
    return Guarded([] { return App().Detach(); });
}

int KXSLF_GetLastError(void) { return App().GetLastError(); }

int KXSLF_GetLastErrorEx(void) { return App().GetLastErrorEx(); }

int KXSLF_GetErrorReport(char* pszReport) {
    CopyReport(pszReport, App().m_strErrorReport);
    return 1;
}

int KXSLF_GetErrorReportEx(char* pszReport) {
    CopyReport(pszReport, App().m_strErrorReportEx);
    return 1;
}

}  // extern "C"
