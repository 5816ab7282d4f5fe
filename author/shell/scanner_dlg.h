// The scanner dialog: opened to scan, it scans one page from the chosen scanner (SANE) into the
// application's scan file, showing how far the page has come; opened to choose the source, it
// lists the scanners and keeps the one chosen for the next scans. It starts its one operation
// as soon as it shows and ends by itself when the operation is over. It never waits on the
// scanner without a bound: a scan that sends nothing for the read limit ("Scanner"/"Read
// Limit" in the profile, in seconds) is cancelled and fails, and a scanner that does not give
// the scan back even then, or takes as long to start or open, is left to it while the dialog
// ends; a list of the scanners that does not come within the read limit finds them not ready.
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class wxButton;
class wxGauge;
class wxListBox;

namespace kx {

class CKXAuthorApp;
struct ScanJob;
struct SourceListing;

class CScannerDlg : public wxDialog {
public:
    /// The profile value that names the scanner chosen ("Scanner", "Source").
    static constexpr const char* SOURCE_SECTION = "Scanner";
    static constexpr const char* SOURCE_ENTRY = "Source";
    /// The read limit in seconds (1 at least), 60 unless the profile says otherwise.
    static constexpr const char* READ_LIMIT_ENTRY = "Read Limit";
    /// How long the dialog waits for a scan to end once it was cancelled (by the author or for
    /// its read limit) before it leaves the scan to the scanner and ends.
    static constexpr std::chrono::seconds STOP_LIMIT{5};

    /// selectSource: choose the scanner; otherwise scan a page.
    CScannerDlg(wxWindow* parent, bool selectSource, CKXAuthorApp& app);
    ~CScannerDlg() override;

    /// Scan: wxID_OK when the page was written to the scan file, wxID_CANCEL otherwise
    /// (m_bNotReady when no scanner could be used, m_bFailed when the scan stalled or failed).
    /// Source: wxID_OK when a scanner was chosen; -1 when SANE cannot be used at all; wxID_CANCEL
    /// otherwise (m_bNotReady when the scanners were not listed within the read limit).
    int ShowModal() override;

    bool m_bSelectSource;
    bool m_bScanDone = false;
    bool m_bNotReady = false;
    bool m_bFailed = false;

    [[nodiscard]] wxListBox* Sources() const { return m_sources; }
    [[nodiscard]] wxGauge* Progress() const { return m_gauge; }

private:
    void OnScanStart(wxCommandEvent& event);
    void OnSelectSource(wxCommandEvent& event);
    void OnScanFinished();
    void OnSourcesListed();
    void OnSourceChosen();
    /// Ends the dialog when the scanners are not listed within the read limit.
    void WatchListing();
    /// Leaves the listing thread to itself: it no longer tells the dialog anything.
    void ForgetListing();
    /// The read limit of the profile.
    [[nodiscard]] std::chrono::milliseconds ReadLimit() const;
    void OnCancel();
    void OnWatchTimer(wxTimerEvent& event);
    /// Cancels the scan and waits for it STOP_LIMIT at most; true when it ended.
    bool StopScan();

    CKXAuthorApp& m_app;
    wxGauge* m_gauge = nullptr;
    wxListBox* m_sources = nullptr;
    std::vector<std::string> m_sourceNames;
    /// The running scan, shared with its thread.
    std::shared_ptr<ScanJob> m_job;
    /// The scanners being listed, shared with the thread that lists them.
    std::shared_ptr<SourceListing> m_listing;
    /// Looks at the running scan or listing: one that outlasts its bounds is given up.
    wxTimer m_watch;
};

}  // namespace kx
