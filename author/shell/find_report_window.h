// The find results window: the lines of the last text search, and the jump from a line to the
// item it names.
#pragma once

#include "shell/report_list_window.h"

namespace kx {

/// The modeless window "\"text\"の検索結果 - Kexomind Author" listing the application's find
/// list (list, jump, close and place as every report window; its place under "Find Report").
/// The main window makes, replaces and closes it (ShowFindReportFor).
class CFindReportDialog : public CReportListWindow {
public:
    /// Binds the window to the application's find list and to doc (may be null: Jump then does
    /// nothing). No window yet.
    CFindReportDialog(CKXAuthorApp& app, CKXAuthorDoc* doc);

    /// The window with the find text in its caption.
    bool Create(wxWindow* owner) override;
};

/// The find results window open over owner, not one on its way out; null when there is none.
[[nodiscard]] CFindReportDialog* FindFindReportWindow(const wxWindow& owner);

/// What the main window does with WM_KX_SHOW_FIND_REPORT: the open results window goes; unless
/// closeOnly, an empty find list shows the information box "文字列\"%s\"は見つかりません。" with
/// the find text, and a list with lines raises the alert "教材ツリーの%d項目が該当します。" (no
/// beep, 500 ms) and opens a new window for doc over owner. The window exists when this returns.
void ShowFindReportFor(wxWindow& owner, CKXAuthorApp& app, CKXAuthorDoc* doc, bool closeOnly);

}  // namespace kx
