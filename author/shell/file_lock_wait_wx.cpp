#include "shell/file_lock_wait_wx.h"

#include <wx/thread.h>

#include <thread>

#include "shell/progress_dlg.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

/// How long a wait goes on before its window shows.
constexpr std::chrono::milliseconds kWithoutWindow{250};

}  // namespace

WxFileLockWait::~WxFileLockWait() { EndWait(); }

bool WxFileLockWait::Pause(std::chrono::milliseconds pause, std::chrono::milliseconds waited,
                           std::chrono::milliseconds bound) {
    // A lock held for a moment (another save in place ending) is waited for without a window.
    if (!wxThread::IsMain() || (!m_wait && waited < kWithoutWindow)) {
        std::this_thread::sleep_for(pause);
        return true;
    }
    if (!m_wait) {
        auto* progress = new CProgressDlg(nullptr);
        progress->m_nMax = static_cast<int>(bound.count());
        progress->m_strTitle = WxLiteral(u8"ほかのプログラムがファイルを使い終わるのを待っています...");
        progress->m_bCancellable = true;
        if (progress->Create()) {
            m_progress = progress;
        } else {
            progress->Destroy();
        }
        // The save is in the middle of its write: only the windows' painting runs, and the wait
        // window takes the author's キャンセル.
        m_wait.emplace(WaitLets::Painting, m_progress);
    }
    m_wait->For(static_cast<unsigned>(pause.count()));
    if (m_progress == nullptr) return true;
    m_progress->SetPos(static_cast<int>((waited + pause).count()));
    return !m_progress->IsCancelled();
}

void WxFileLockWait::EndWait() {
    m_wait.reset();
    if (m_progress == nullptr) return;
    m_progress->Destroy();
    m_progress = nullptr;
}

}  // namespace kx
