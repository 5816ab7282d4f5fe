/*
 * Shows the application's find list in a report window. ShowFindReportFor closes the window
 * already open, then stops, reports that nothing was found, or opens a new dialog, whose Create
 * takes the caption from the find text and the alert's number from the size of the list.
 */
#include "shell/find_report_window.h"

#include "document/kx_author_app.h"
#include "shell/find_dialog_texts.h"
#include "shell/find_history.h"
#include "shell/frame_texts.h"

namespace kx {
namespace {

constexpr int IDC_FIND_REPORT_LIST = 1289;

}  // namespace

CFindReportDialog::CFindReportDialog(CKXAuthorApp& app, CKXAuthorDoc* doc)
    : CReportListWindow(app, doc, app.m_findReport, FIND_REPORT_SECTION) {}

bool CFindReportDialog::Create(wxWindow* owner) {
    return CreateReportWindow(owner, IDC_FIND_REPORT_LIST, FindReportCaption(m_pApp->GetFindText()),
                              FindReportAlertText(static_cast<int>(m_pApp->m_findReport.size())));
}

CFindReportDialog* FindFindReportWindow(const wxWindow& owner) { return FindOpenReportWindow<CFindReportDialog>(owner); }

void ShowFindReportFor(wxWindow& owner, CKXAuthorApp& app, CKXAuthorDoc* doc, bool closeOnly) {
    // Done before both early returns, so a search without hits does not leave the previous results
    // standing.
    if (CFindReportDialog* old = FindFindReportWindow(owner)) old->Destroy();
    if (closeOnly) return;
    if (app.m_findReport.empty()) {
        app.MessageBoxText(FindNothingText(app.GetFindText()));
        return;
    }
    OpenReportWindow(owner, app, FindReportAlertText(static_cast<int>(app.m_findReport.size())), false,
                     new CFindReportDialog(app, doc));
}

}  // namespace kx
