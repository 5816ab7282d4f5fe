#include "shell/batch_save_windows_wx.h"

#include <wx/app.h>
#include <wx/evtloop.h>

#include <chrono>

#include "gui/busy_wait.h"
#include "publish/ftp_save.h"
#include "shell/batch_save_dialogs_wx.h"
#include "shell/kx_author_wx_app.h"
#include "shell/progress_dlg.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {

WxBatchSaveWindows::WxBatchSaveWindows(KXAuthorWxApp& app, unsigned pauseMs) : m_app(app), m_pauseMs(pauseMs) {}

WxBatchSaveWindows::~WxBatchSaveWindows() { EndProgress(); }

bool WxBatchSaveWindows::ChooseBatchSetting(int mode, const std::string& caption, std::vector<std::string>& sources,
                                            std::vector<std::string>& outputs) {
    // An FTP output is changed in the FTP browse dialog of the save by FTP.
    auto browseFtp = [this](const std::string& current, std::string& chosen) {
        CFtpSaveCommand ftp(*m_app.GetDocument(), m_app.GetFtpDialogs());
        std::string remoteUrl, fileName;
        if (!ftp.BrowseFtpSaveTarget(Cp932Literal(u8"教材 HTML ファイルを出力する場所/ファイル名"),
                                     CKXAuthorApp::GetFileName(current, false), remoteUrl, fileName)) {
            return false;
        }
        chosen = remoteUrl;
        return true;
    };
    CBatchSaveDialog dialog(*m_app.GetAppState(), mode, caption, browseFtp);
    if (dialog.ShowModal() != wxID_OK) return false;
    sources = dialog.m_sources;
    outputs = dialog.m_outputs;
    return true;
}

bool WxBatchSaveWindows::OpenDocumentFile(const std::string& path) { return m_app.OpenDocumentFile(path); }

void WxBatchSaveWindows::WaitWithMessages() {
    // The batch waits in its progress window (when it shows one): its Cancel stays alive. The
    // windows run until the work of the step before is done (the events the program posted and
    // those the toolkit holds handled, the views laid out), at most for the pause.
    // The toolkit lays the windows out and paints them a frame or two after it is told: the
    // work counts as done once there was nothing to do for a few frames on end.
    using Clock = std::chrono::steady_clock;
    constexpr auto kQuiet = std::chrono::milliseconds(50);
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(m_pauseMs);
    Clock::time_point busy = Clock::now();
    CommandWait(WaitLets::ProgramWork, m_progress).Until([&] {
        const Clock::time_point now = Clock::now();
        if (now >= end) return true;
        if (!IsProgramIdle()) busy = now;
        return now - busy >= kQuiet;
    });
}

bool WxBatchSaveWindows::IsProgramIdle() {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop != nullptr && loop->Pending()) return false;
    return wxTheApp == nullptr || !wxTheApp->HasPendingEvents();
}

void WxBatchSaveWindows::BeginProgress(const std::string& caption, int max) {
    EndProgress();
    m_progress = new CProgressDlg();
    m_progress->m_nMax = max;
    m_progress->m_strTitle = ToWx(caption);
    m_progress->m_bCancellable = true;
    if (!m_progress->Create()) {
        delete m_progress;
        m_progress = nullptr;
    }
}

void WxBatchSaveWindows::StepProgress(int count) {
    if (m_progress != nullptr) m_progress->SetPos(m_progress->GetPos() + count);
}

bool WxBatchSaveWindows::IsProgressCancelled() { return m_progress != nullptr && m_progress->IsCancelled(); }

void WxBatchSaveWindows::EndProgress() {
    if (m_progress == nullptr) return;
    m_progress->Destroy();
    m_progress = nullptr;
}

}  // namespace kx
