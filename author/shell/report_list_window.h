// The window that lists the lines of a report of the material (the error report of the checks,
// the results of a text search) and jumps from a line to the item it is about.
#pragma once

#include <wx/dialog.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "document/app_state_types.h"

class wxButton;
class wxListBox;

namespace kx {

class CKXAuthorApp;
class CKXAuthorDoc;

/// The values of a report window's profile section that keep its top-left corner (pixels).
inline constexpr std::string_view REPORT_WINDOW_LEFT = "Left";
inline constexpr std::string_view REPORT_WINDOW_TOP = "Top";

/// A modeless report window: a list of the report's lines in list order (the first selected),
/// "ジャンプ" and "閉じる(&C)" beside it. Jump (the button, Enter or a double click on a line)
/// selects the line's item in the tree and shows its form; a line whose item no longer exists
/// beeps and changes nothing. Close (the button, Esc or the close box) puts the idle prompt into
/// the status bar and keeps the window's top-left corner under "Left" and "Top" of its profile
/// section, where the next window opens (brought back onto the screen when it lies beyond). The
/// lines do not follow later edits of the material.
class CReportListWindow : public wxDialog {
public:
    /// Binds the window to report (kept by the application, outliving the window), to doc (may
    /// be null: Jump then does nothing) and to the profile section of its place. No window yet.
    CReportListWindow(CKXAuthorApp& app, CKXAuthorDoc* doc, const std::deque<ReportEntry>& report,
                      std::string section);

    /// Makes the window, owned by owner so that it goes with the main window, at its stored
    /// place with the report's lines, the first selected, and shows it. False when the window
    /// could not be made.
    virtual bool Create(wxWindow* owner) = 0;

    /// Jump: selects the item of the selected line, or beeps when it no longer exists.
    void OnOK();
    /// Close: the idle prompt, the window's place stored, the window destroyed.
    void OnCancel();

    /// How the window beeps (the system's beep unless set).
    void SetBeep(std::function<void()> beep) { m_beep = std::move(beep); }

    [[nodiscard]] wxListBox* GetList() const { return m_listBox; }
    [[nodiscard]] wxButton* GetJumpButton() const { return m_jumpButton; }

protected:
    /// Makes the window owned by owner (so that it goes with the main window) with caption, the
    /// list as control listId with listTip as its tool tip, at its stored place with the lines,
    /// and shows it. False when the window could not be made.
    bool CreateReportWindow(wxWindow* owner, int listId, const std::string& caption, const std::string& listTip);

    CKXAuthorApp* m_pApp;
    CKXAuthorDoc* m_pDoc;

private:
    void PlaceAndFill(const std::string& listTip);

    const std::deque<ReportEntry>* m_pReport;
    std::string m_strSection;
    wxListBox* m_listBox = nullptr;
    wxButton* m_jumpButton = nullptr;
    int m_bToolTipsCreated = 0;
    std::function<void()> m_beep;
};

/// Raises the status alert of a report with lines (shown 500 ms later, with a beep when beep)
/// and opens window (not made yet) over owner; a window that cannot be made is deleted.
void OpenReportWindow(wxWindow& owner, CKXAuthorApp& app, std::string_view alert, bool beep,
                      CReportListWindow* window);

/// The report window of type Window open over owner, not one on its way out; null when none.
template <class Window>
[[nodiscard]] Window* FindOpenReportWindow(const wxWindow& owner) {
    for (wxWindow* child : owner.GetChildren()) {
        auto* report = dynamic_cast<Window*>(child);
        if (report != nullptr && !report->IsBeingDeleted() && !wxPendingDelete.Member(report)) return report;
    }
    return nullptr;
}

}  // namespace kx
