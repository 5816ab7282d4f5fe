#include "shell/scanner_dlg.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "document/kx_author_app.h"
#include "document/kx_message_ids.h"
#include "path/path_codec.h"
#include "shell/dib_routines.h"
#include "shell/sane_scanner.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace kx {

/// One page scanned on a thread of its own. The thread has the session and the scanner while
/// it runs; when the dialog gives the scan up (the scanner does not return from a cancelled
/// read), the thread ends them itself whenever the scanner lets it return, and no other
/// session can be opened meanwhile.
struct ScanJob {
    using Clock = std::chrono::steady_clock;

    std::unique_ptr<SaneSession> session;
    std::unique_ptr<SaneScanner> scanner;
    std::thread thread;

    std::mutex mutex;
    std::condition_variable ended;
    CScannerDlg* dialog = nullptr;  ///< null once the dialog no longer waits for the scan
    bool done = false;
    bool abandoned = false;
    ScanResult result = ScanResult::Failed;
    bool written = false;
    Clock::time_point lastActivity = Clock::now();  ///< the start, or the last bytes read
    std::optional<Clock::time_point> cancelledAt;   ///< when the author cancelled
};

namespace {

/// How often the dialog looks at a running scan.
constexpr int WATCH_INTERVAL_MS = 200;
constexpr int WATCH_TIMER = 1;

}  // namespace

CScannerDlg::CScannerDlg(wxWindow* parent, bool selectSource, CKXAuthorApp& app)
    : wxDialog(parent, wxID_ANY, WxLiteral(u8"スキャナ - Kexomind Author")), m_bSelectSource(selectSource), m_app(app) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    if (selectSource) {
        top->Add(new wxStaticText(this, wxID_ANY, WxLiteral(u8"イメージを取り込むスキャナを選択してください。")), 0,
                 wxALL, 8);
        m_sources = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(360, 140));
        top->Add(m_sources, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
        auto* ok = new wxButton(this, wxID_OK, "OK");
        ok->SetDefault();
        buttons->Add(ok, 0, wxRIGHT, 4);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSourceChosen(); }, wxID_OK);
        m_sources->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnSourceChosen(); });
    } else {
        top->Add(new wxStaticText(this, 1159, WxLiteral(u8"スキャナからイメージを取り込んでください...")), 0, wxALL, 8);
        m_gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(300, -1));
        top->Add(m_gauge, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    }
    buttons->Add(new wxButton(this, wxID_CANCEL, WxLiteral(u8"キャンセル")));
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    m_watch.SetOwner(this, WATCH_TIMER);
    Bind(wxEVT_TIMER, &CScannerDlg::OnWatchTimer, this, WATCH_TIMER);
    Bind(wxEVT_MENU, &CScannerDlg::OnScanStart, this, static_cast<int>(ID_KX_SCAN_START));
    Bind(wxEVT_MENU, &CScannerDlg::OnSelectSource, this, static_cast<int>(ID_KX_SCAN_SELECT_SOURCE));
}

CScannerDlg::~CScannerDlg() { StopScan(); }

int CScannerDlg::ShowModal() {
    // The operation starts once the dialog shows.
    auto* start = new wxCommandEvent(wxEVT_MENU, static_cast<int>(m_bSelectSource ? ID_KX_SCAN_SELECT_SOURCE
                                                                                   : ID_KX_SCAN_START));
    GetEventHandler()->QueueEvent(start);
    return wxDialog::ShowModal();
}

void CScannerDlg::OnScanStart(wxCommandEvent&) {
    std::string scanFile;
    if (!m_app.CreateTempScanFile(scanFile)) {
        wxMessageBox(WxLiteral(u8"スキャナ イメージの格納パスが作成できません。"), AppTitle(), wxOK, this);
        EndModal(wxID_CANCEL);
        return;
    }
    m_bScanDone = false;
    m_bNotReady = false;
    m_bFailed = false;
    auto job = std::make_shared<ScanJob>();
    job->session = std::make_unique<SaneSession>();
    job->scanner = std::make_unique<SaneScanner>(*job->session);
    const std::string source = m_app.GetProfileStringDefault(SOURCE_SECTION, SOURCE_ENTRY, "");
    if (!job->scanner->Open(source)) {
        m_bNotReady = true;
        EndModal(wxID_CANCEL);
        return;
    }
    const int limit = m_app.GetProfileIntDefault(SOURCE_SECTION, READ_LIMIT_ENTRY,
                                                 static_cast<int>(SCAN_READ_LIMIT_DEFAULT.count()));
    job->scanner->SetReadLimit(std::chrono::seconds(std::max(1, limit)));
    job->dialog = this;
    // The page is read on a thread of its own; the dialog keeps answering (Cancel) meanwhile.
    job->thread = std::thread([job, path = NativePath(scanFile)] {
        RgbPicture page;
        const ScanResult result = job->scanner->Scan(page, [&job](int percent) {
            const std::lock_guard lock(job->mutex);
            job->lastActivity = ScanJob::Clock::now();
            if (CScannerDlg* dialog = job->dialog) {
                dialog->CallAfter([dialog, percent] { dialog->Progress()->SetValue(percent); });
            }
        });
        const bool written = result == ScanResult::Done && WriteDibFile(path, page);
        bool abandoned = false;
        {
            const std::lock_guard lock(job->mutex);
            job->result = result;
            job->written = written;
            job->done = true;
            abandoned = job->abandoned;
            if (job->dialog != nullptr) job->dialog->CallAfter(&CScannerDlg::OnScanFinished);
        }
        job->ended.notify_all();
        if (abandoned) {
            job->scanner.reset();
            job->session.reset();
        }
    });
    m_job = std::move(job);
    m_watch.Start(WATCH_INTERVAL_MS);
}

void CScannerDlg::OnScanFinished() {
    const std::shared_ptr<ScanJob> job = m_job;
    if (!job || !StopScan()) return;
    m_bScanDone = job->written;
    // Cancelled by the author: no more to say. Stalled, failed, or the page not written: failed.
    m_bFailed = !job->written && job->result != ScanResult::Cancelled;
    EndModal(m_bScanDone ? wxID_OK : wxID_CANCEL);
}

void CScannerDlg::OnCancel() {
    if (m_job) {
        {
            const std::lock_guard lock(m_job->mutex);
            if (!m_job->cancelledAt) m_job->cancelledAt = ScanJob::Clock::now();
        }
        m_job->scanner->Cancel();  // the scan thread ends and closes the dialog
        return;
    }
    EndModal(wxID_CANCEL);
}

void CScannerDlg::OnWatchTimer(wxTimerEvent&) {
    if (!m_job) return;
    bool cancelled = false;
    bool overdue = false;
    {
        const std::lock_guard lock(m_job->mutex);
        if (m_job->done) return;  // its end is on its way
        const auto now = ScanJob::Clock::now();
        cancelled = m_job->cancelledAt.has_value();
        // The scanner cancels a read at its limit; one that still does not return, or does not
        // return after the author's Cancel, is given up.
        const auto since = cancelled ? *m_job->cancelledAt : m_job->lastActivity + m_job->scanner->ReadLimit();
        overdue = now - since > STOP_LIMIT;
    }
    if (!overdue) return;
    m_job->scanner->Cancel();
    {
        const std::lock_guard lock(m_job->mutex);
        m_job->abandoned = true;
        m_job->dialog = nullptr;
    }
    m_job->thread.detach();
    m_job.reset();
    m_watch.Stop();
    m_bFailed = !cancelled;
    EndModal(wxID_CANCEL);
}

bool CScannerDlg::StopScan() {
    m_watch.Stop();
    if (m_job) {
        const std::shared_ptr<ScanJob> job = std::move(m_job);
        job->scanner->Cancel();
        std::unique_lock lock(job->mutex);
        if (!job->ended.wait_for(lock, STOP_LIMIT, [&] { return job->done; })) {
            // The scanner keeps the scan: it is left to end them when it returns.
            job->abandoned = true;
            job->dialog = nullptr;
            lock.unlock();
            job->thread.detach();
            return false;
        }
        job->dialog = nullptr;
        lock.unlock();
        job->thread.join();
        job->scanner.reset();
        job->session.reset();
    }
    return true;
}

void CScannerDlg::OnSelectSource(wxCommandEvent&) {
    const SaneSession session;
    if (!session.IsOk()) {
        EndModal(-1);
        return;
    }
    const std::string chosen = m_app.GetProfileStringDefault(SOURCE_SECTION, SOURCE_ENTRY, "");
    for (const ScannerDevice& device : session.Devices()) {
        m_sourceNames.push_back(device.name);
        m_sources->Append(wxString::FromUTF8(device.vendor + " " + device.model + " (" + device.name + ")"));
        if (device.name == chosen) m_sources->SetSelection(static_cast<int>(m_sourceNames.size()) - 1);
    }
    if (m_sources->GetSelection() == wxNOT_FOUND && !m_sourceNames.empty()) m_sources->SetSelection(0);
    FindWindow(wxID_OK)->Enable(!m_sourceNames.empty());
}

void CScannerDlg::OnSourceChosen() {
    const int selection = m_sources->GetSelection();
    if (selection == wxNOT_FOUND) return;
    if (!m_app.WriteProfileStringValue(SOURCE_SECTION, SOURCE_ENTRY, m_sourceNames[static_cast<std::size_t>(selection)])) {
        return;
    }
    EndModal(wxID_OK);
}

}  // namespace kx
