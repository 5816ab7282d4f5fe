// The Error Report window: the lines of the last check run before an output, and the jump from
// a line to the item it is about.
#pragma once

#include "shell/report_list_window.h"

namespace kx {

/// The modeless window "エラー レポート - Kexomind Author" listing the application's error list
/// (list, jump, close and place as every report window; its place under "Error Report"). The
/// main window makes, replaces and closes it (ShowErrorReportFor).
class CErrorReportDialog : public CReportListWindow {
public:
    /// Binds the window to the application's error list and to doc (may be null: Jump then does
    /// nothing). No window yet.
    CErrorReportDialog(CKXAuthorApp& app, CKXAuthorDoc* doc);

    bool Create(wxWindow* owner) override;
};

/// The Error Report window open over owner, not one on its way out; null when there is none.
[[nodiscard]] CErrorReportDialog* FindErrorReportWindow(const wxWindow& owner);

/// What the main window does with WM_KX_SHOW_ERROR_REPORT: the open report window goes; unless
/// closeOnly, an empty error list puts the idle prompt into the status bar, and a list with lines
/// raises the alert "入力エラーが%d箇所あります。" (beep, 500 ms) and opens a new window for doc
/// over owner. The window exists when this returns.
void ShowErrorReportFor(wxWindow& owner, CKXAuthorApp& app, CKXAuthorDoc* doc, bool closeOnly);

}  // namespace kx
