// The wait of a write in place for the lock of a file that another program holds, on windows.
#pragma once

#include <optional>

#include "gui/busy_wait.h"
#include "path/file_lock.h"

namespace kx {

class CProgressDlg;

/// Between the tries for the lock, the windows paint and take nothing but for the progress window
/// "ほかのプログラムがファイルを使い終わるのを待っています..." with its キャンセル, shown once a
/// wait has gone on for a quarter of a second; its bar fills over the wait's bound. Off the
/// user-interface thread the wait only sleeps.
class WxFileLockWait final : public LockWaitPauses {
public:
    WxFileLockWait() = default;
    ~WxFileLockWait() override;
    WxFileLockWait(const WxFileLockWait&) = delete;
    WxFileLockWait& operator=(const WxFileLockWait&) = delete;

    bool Pause(std::chrono::milliseconds pause, std::chrono::milliseconds waited,
               std::chrono::milliseconds bound) override;
    void EndWait() override;

private:
    CProgressDlg* m_progress = nullptr;
    std::optional<CommandWait> m_wait;
};

}  // namespace kx
