// The main window of the authoring program.
#pragma once

#include <wx/frame.h>
#include <wx/timer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace kx {

class CKXAuthorApp;
class StatusAlertBar;

/// The main window: created at the rectangle kept in the profile, it carries the caption with
/// the document's title, the status bar with its alert, and the timers the core starts on it;
/// the private messages and commands of the program are delivered to it. When it closes it
/// keeps its placement in the profile (the defaults when Shift is held).
class CMainFrame : public wxFrame {
public:
    explicit CMainFrame(CKXAuthorApp& app);
    ~CMainFrame() override;

    /// The caption: "<document title> - Kexomind Author".
    void UpdateTitle(std::string_view documentTitle);
    /// Pane 0 of the status bar shows the idle prompt (idle) or nothing; the alert goes.
    void ResetStatusText(bool idle);
    /// (Re)starts timer id; it fires every milliseconds until it is killed.
    void StartTimer(int id, int milliseconds);
    void KillTimer(int id);
    /// True while timer id runs.
    [[nodiscard]] bool IsTimerRunning(int id) const;
    /// Paints text highlighted over pane 0 of the status bar, beeping first when beep is set;
    /// the next status text replaces it.
    void DrawStatusAlert(std::string_view text, bool beep);
    /// The alert shown now; empty when none.
    [[nodiscard]] std::string GetStatusAlertText() const;

    CKXAuthorApp* m_pApp;

private:
    void OnClose(wxCloseEvent& event);
    void OnTimer(wxTimerEvent& event);
    /// Writes the placement of the window into the profile, as closing does.
    void SaveWindowPlacement();

    std::map<int, std::unique_ptr<wxTimer>> m_timers;
    StatusAlertBar* m_alert = nullptr;
};

}  // namespace kx
