#include "shell/db_lock_wait_wx.h"

#include "database/db_material_texts.h"
#include "shell/progress_dlg.h"
#include "shell/wx_text.h"

namespace kx {

WxDbLockWait::~WxDbLockWait() { EndWait(); }

void WxDbLockWait::Pause(int milliseconds) {
    if (!m_wait) {
        m_progress = CProgressDlg::Open(ToWx(DB_SAVE_WAIT_CAPTION), m_nWaitMilliseconds);
        m_nWaited = 0;
        // The operation is in the middle of its connection: only the windows' painting runs.
        m_wait.emplace(WaitLets::Painting, m_progress);
    }
    m_wait->For(milliseconds < 0 ? 0u : static_cast<unsigned>(milliseconds));
    m_nWaited += milliseconds;
    if (m_progress != nullptr) m_progress->SetPos(m_nWaited);
}

void WxDbLockWait::EndWait() {
    m_wait.reset();
    if (m_progress == nullptr) return;
    m_progress->Destroy();
    m_progress = nullptr;
}

}  // namespace kx
