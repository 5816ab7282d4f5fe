// The scanner dialog: opened to scan, it scans one page from the chosen scanner (SANE) into the
// application's scan file, showing how far the page has come; opened to choose the source, it
// lists the scanners and keeps the one chosen for the next scans. It starts its one operation
// as soon as it shows and ends by itself when the operation is over.
#pragma once

#include <wx/dialog.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

class wxButton;
class wxGauge;
class wxListBox;

namespace kx {

class CKXAuthorApp;
class SaneScanner;
class SaneSession;

class CScannerDlg : public wxDialog {
public:
    /// The profile value that names the scanner chosen ("Scanner", "Source").
    static constexpr const char* SOURCE_SECTION = "Scanner";
    static constexpr const char* SOURCE_ENTRY = "Source";

    /// selectSource: choose the scanner; otherwise scan a page.
    CScannerDlg(wxWindow* parent, bool selectSource, CKXAuthorApp& app);
    ~CScannerDlg() override;

    /// Scan: wxID_OK when the page was written to the scan file, wxID_CANCEL otherwise
    /// (m_bNotReady when no scanner could be used). Source: wxID_OK when a scanner was chosen;
    /// -1 when SANE cannot be used at all.
    int ShowModal() override;

    bool m_bSelectSource;
    bool m_bScanDone = false;
    bool m_bNotReady = false;

    [[nodiscard]] wxListBox* Sources() const { return m_sources; }
    [[nodiscard]] wxGauge* Progress() const { return m_gauge; }

private:
    void OnScanStart(wxCommandEvent& event);
    void OnSelectSource(wxCommandEvent& event);
    void OnScanFinished(bool done);
    void OnSourceChosen();
    void OnCancel();
    void StopScan();

    CKXAuthorApp& m_app;
    wxGauge* m_gauge = nullptr;
    wxListBox* m_sources = nullptr;
    std::vector<std::string> m_sourceNames;
    std::unique_ptr<SaneSession> m_session;
    std::unique_ptr<SaneScanner> m_scanner;
    std::thread m_scan;
};

}  // namespace kx
