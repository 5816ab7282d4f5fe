/*
 * Fills the general report window with the application's error list and decides when it is opened,
 * replaced or closed.
 */
#include "shell/error_report_window.h"

#include "checks/error_list.h"
#include "document/kx_author_app.h"
#include "shell/frame_texts.h"

namespace kx {
namespace {

constexpr int IDC_REPORT_LIST = 1135;

}  // namespace

CErrorReportDialog::CErrorReportDialog(CKXAuthorApp& app, CKXAuthorDoc* doc)
    : CReportListWindow(app, doc, app.m_errorReport, ERROR_REPORT_SECTION) {}

bool CErrorReportDialog::Create(wxWindow* owner) {
    // The count is taken when the window is created.
    return CreateReportWindow(owner, IDC_REPORT_LIST, ERROR_REPORT_CAPTION,
                              ErrorReportAlertText(static_cast<int>(m_pApp->m_errorReport.size())));
}

CErrorReportDialog* FindErrorReportWindow(const wxWindow& owner) {
    return FindOpenReportWindow<CErrorReportDialog>(owner);
}

void ShowErrorReportFor(wxWindow& owner, CKXAuthorApp& app, CKXAuthorDoc* doc, bool closeOnly) {
    // The old window goes before any other decision, so closing only, an empty list and a new
    // report all start without it.
    if (CErrorReportDialog* old = FindErrorReportWindow(owner)) old->Destroy();
    if (closeOnly) return;
    if (app.m_errorReport.empty()) {
        app.ResetStatusText(true);
        return;
    }
    // The alert text is built from the same list and function as in Create, so both give the same
    // count.
    OpenReportWindow(owner, app, ErrorReportAlertText(static_cast<int>(app.m_errorReport.size())), true,
                     new CErrorReportDialog(app, doc));
}

}  // namespace kx
