#include "shell/scanner_dlg.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "document/kx_author_app.h"
#include "document/kx_message_ids.h"
#include "gui/list_keys.h"
#include "path/path_codec.h"
#include "shell/dib_routines.h"
#include "shell/sane_scanner.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

namespace kx {

/// One page scanned on a thread of its own. The thread starts SANE and opens the scanner itself
/// (a backend may take as long as it likes over either), then scans. The dialog's watch bounds
/// the whole of it: when the dialog gives the scan up (the scanner does not return from opening
/// or from a cancelled read), the thread is detached and keeps the job through its shared
/// pointer; it ends the scanner and the session itself whenever the backend lets it return, and
/// no other session can be opened meanwhile. The thread touches nothing else, so one that never
/// returns is simply ended with the program.
struct ScanJob {
    using Clock = std::chrono::steady_clock;

    std::unique_ptr<SaneSession> session;
    std::unique_ptr<SaneScanner> scanner;  ///< set by the thread once the scanner is opened
    std::thread thread;
    std::chrono::milliseconds readLimit{SCAN_READ_LIMIT_DEFAULT};

    std::mutex mutex;
    std::condition_variable ended;
    CScannerDlg* dialog = nullptr;  ///< null once the dialog no longer waits for the scan
    bool done = false;
    bool abandoned = false;
    bool stopRequested = false;  ///< the scan is not to start, or to end at once
    bool opened = false;
    ScanResult result = ScanResult::Failed;
    bool written = false;
    Clock::time_point lastActivity = Clock::now();  ///< the start, the opening, or the last bytes read
    std::optional<Clock::time_point> cancelledAt;   ///< when the author cancelled
};

/// The scanners listed on a thread of its own, which is detached at once: it shares only this
/// with the dialog, and tells the dialog it is done only while the dialog still waits for it.
/// A backend that never returns keeps the thread (and SANE's session) until the program ends.
struct SourceListing {
    std::mutex mutex;
    CScannerDlg* dialog = nullptr;  ///< null once the dialog no longer waits for the list
    bool done = false;
    bool ok = false;
    std::vector<ScannerDevice> devices;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

namespace {

/// Asks the scan to end: a scan not yet started does not start, a running one is cancelled.
void StopScanner(ScanJob& job) {
    SaneScanner* scanner = nullptr;
    {
        const std::lock_guard lock(job.mutex);
        job.stopRequested = true;
        scanner = job.scanner.get();
    }
    // The scanner goes only with the thread's end, which the dialog has not given up yet.
    if (scanner != nullptr) scanner->Cancel();
}

}  // namespace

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
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSourceChosen(); }, wxID_OK);
        m_sources->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnSourceChosen(); });
        KeepReturnFromTheDefaultButton(*m_sources);  // the source is chosen once
    } else {
        top->Add(new wxStaticText(this, 1159, WxLiteral(u8"スキャナからイメージを取り込んでください...")), 0, wxALL, 8);
        m_gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(300, -1));
        top->Add(m_gauge, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    }
    buttons->Add(new wxButton(this, wxID_CANCEL, WxLiteral(u8"キャンセル")));
    // The desktop's order: Cancel, then OK.
    if (wxWindow* ok = FindWindow(wxID_OK)) buttons->Add(ok, 0, wxLEFT, 4);
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    m_watch.SetOwner(this, WATCH_TIMER);
    Bind(wxEVT_TIMER, &CScannerDlg::OnWatchTimer, this, WATCH_TIMER);
    Bind(wxEVT_MENU, &CScannerDlg::OnScanStart, this, static_cast<int>(ID_KX_SCAN_START));
    Bind(wxEVT_MENU, &CScannerDlg::OnSelectSource, this, static_cast<int>(ID_KX_SCAN_SELECT_SOURCE));
}

CScannerDlg::~CScannerDlg() {
    StopScan();
    ForgetListing();
}

int CScannerDlg::ShowModal() {
    // The operation starts once the dialog shows.
    auto* start = new wxCommandEvent(wxEVT_MENU, static_cast<int>(m_bSelectSource ? ID_KX_SCAN_SELECT_SOURCE
                                                                                   : ID_KX_SCAN_START));
    GetEventHandler()->QueueEvent(start);
    return wxDialog::ShowModal();
}

std::chrono::milliseconds CScannerDlg::ReadLimit() const {
    const int limit = m_app.GetProfileIntDefault(SOURCE_SECTION, READ_LIMIT_ENTRY,
                                                 static_cast<int>(SCAN_READ_LIMIT_DEFAULT.count()));
    return std::chrono::seconds(std::max(1, limit));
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
    job->readLimit = ReadLimit();
    job->dialog = this;
    const std::string source = m_app.GetProfileStringDefault(SOURCE_SECTION, SOURCE_ENTRY, "");
    // SANE is started, the scanner opened and the page read on a thread of its own; the dialog
    // keeps answering (Cancel) meanwhile, and its watch gives up a thread that outlasts its bounds.
    job->thread = std::thread([job, source, path = NativePath(scanFile)] {
        auto session = std::make_unique<SaneSession>();
        auto scanner = std::make_unique<SaneScanner>(*session);
        const bool opened = scanner->Open(source);
        scanner->SetReadLimit(job->readLimit);
        bool stop = false;
        {
            const std::lock_guard lock(job->mutex);
            job->session = std::move(session);
            job->scanner = std::move(scanner);
            job->opened = opened;
            job->lastActivity = ScanJob::Clock::now();  // the read limit counts from here
            stop = job->stopRequested;
        }
        RgbPicture page;
        ScanResult result = ScanResult::Failed;
        if (opened && stop) {
            result = ScanResult::Cancelled;
        } else if (opened) {
            result = job->scanner->Scan(page, [&job](int percent) {
                const std::lock_guard lock(job->mutex);
                job->lastActivity = ScanJob::Clock::now();
                if (CScannerDlg* dialog = job->dialog) {
                    dialog->CallAfter([dialog, percent] { dialog->Progress()->SetValue(percent); });
                }
            });
        }
        bool written = false;
        try {
            written = result == ScanResult::Done && WriteDibFile(path, page);
        } catch (const std::bad_alloc&) {
            result = ScanResult::Failed;  // the page does not fit in memory as a bitmap file
        }
        page = {};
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
    const bool cancelled = job->cancelledAt.has_value();
    m_bScanDone = job->written;
    // No scanner could be opened: not ready, unless the author cancelled meanwhile.
    m_bNotReady = !job->opened && !cancelled;
    // Cancelled by the author: no more to say. Stalled, failed, or the page not written: failed.
    m_bFailed = job->opened && !job->written && job->result != ScanResult::Cancelled;
    EndModal(m_bScanDone ? wxID_OK : wxID_CANCEL);
}

void CScannerDlg::OnCancel() {
    if (m_job) {
        {
            const std::lock_guard lock(m_job->mutex);
            if (!m_job->cancelledAt) m_job->cancelledAt = ScanJob::Clock::now();
        }
        StopScanner(*m_job);  // the scan thread ends and closes the dialog
        return;
    }
    EndModal(wxID_CANCEL);
}

void CScannerDlg::OnWatchTimer(wxTimerEvent&) {
    if (m_listing) {
        WatchListing();
        return;
    }
    if (!m_job) return;
    bool cancelled = false;
    bool overdue = false;
    {
        const std::lock_guard lock(m_job->mutex);
        if (m_job->done) return;  // its end is on its way
        const auto now = ScanJob::Clock::now();
        cancelled = m_job->cancelledAt.has_value();
        // The scanner cancels a read at its limit; one that still does not return, or does not
        // return after the author's Cancel, or takes as long to open, is given up.
        const auto since = cancelled ? *m_job->cancelledAt : m_job->lastActivity + m_job->readLimit;
        overdue = now - since > STOP_LIMIT;
    }
    if (!overdue) return;
    StopScanner(*m_job);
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
        StopScanner(*job);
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
    FindWindow(wxID_OK)->Enable(false);
    auto listing = std::make_shared<SourceListing>();
    listing->dialog = this;
    // Detached at once: see SourceListing.
    std::thread([listing] {
        bool ok = false;
        std::vector<ScannerDevice> devices;
        {
            const SaneSession session;
            ok = session.IsOk();
            if (ok) devices = session.Devices();
        }
        const std::lock_guard lock(listing->mutex);
        listing->ok = ok;
        listing->devices = std::move(devices);
        listing->done = true;
        if (listing->dialog != nullptr) listing->dialog->CallAfter(&CScannerDlg::OnSourcesListed);
    }).detach();
    m_listing = std::move(listing);
    m_watch.Start(WATCH_INTERVAL_MS);
}

void CScannerDlg::WatchListing() {
    {
        const std::lock_guard lock(m_listing->mutex);
        if (m_listing->done) return;  // its end is on its way
        if (std::chrono::steady_clock::now() - m_listing->started <= ReadLimit()) return;
    }
    ForgetListing();
    m_bNotReady = true;
    EndModal(wxID_CANCEL);
}

void CScannerDlg::ForgetListing() {
    m_watch.Stop();
    const std::shared_ptr<SourceListing> listing = std::move(m_listing);
    if (!listing) return;
    const std::lock_guard lock(listing->mutex);
    listing->dialog = nullptr;
}

void CScannerDlg::OnSourcesListed() {
    const std::shared_ptr<SourceListing> listing = m_listing;
    if (!listing) return;
    ForgetListing();
    if (!listing->ok) {
        EndModal(-1);
        return;
    }
    const std::string chosen = m_app.GetProfileStringDefault(SOURCE_SECTION, SOURCE_ENTRY, "");
    for (const ScannerDevice& device : listing->devices) {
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
    // The choice is remembered for the next scan; a settings file that cannot take it is told
    // by the settings themselves, and this scan goes on with the chosen source.
    static_cast<void>(
        m_app.WriteProfileStringValue(SOURCE_SECTION, SOURCE_ENTRY, m_sourceNames[static_cast<std::size_t>(selection)]));
    EndModal(wxID_OK);
}

}  // namespace kx
