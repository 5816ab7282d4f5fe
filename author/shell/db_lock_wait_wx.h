// The wait of a DB operation for another program's save of the same category, on windows.
#pragma once

#include <optional>

#include "database/db_material_tables.h"
#include "gui/busy_wait.h"

namespace kx {

class CProgressDlg;

/// Between the tries for the lock, the windows paint and take nothing but for the progress
/// window "ほかのプログラムの DB 教材の保存を待っています...", shown at the first pause of a wait;
/// its bar fills over waitSeconds.
class WxDbLockWait final : public DbLockWaitHost {
public:
    explicit WxDbLockWait(int waitSeconds) : m_nWaitMilliseconds(waitSeconds * 1000) {}
    ~WxDbLockWait() override;
    WxDbLockWait(const WxDbLockWait&) = delete;
    WxDbLockWait& operator=(const WxDbLockWait&) = delete;

    void Pause(int milliseconds) override;
    void EndWait() override;

private:
    int m_nWaitMilliseconds;
    int m_nWaited = 0;
    CProgressDlg* m_progress = nullptr;
    std::optional<CommandWait> m_wait;
};

}  // namespace kx
