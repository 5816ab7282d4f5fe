// What the batch save needs of the program's windows: the batch-save dialog, the open command of
// the application, the pauses between its steps and the progress window with its Cancel button.
#pragma once

#include <memory>

#include "publish/batch_save.h"

namespace kx {

class CProgressDlg;
class KXAuthorWxApp;

class WxBatchSaveWindows : public BatchSaveWindows {
public:
    /// pauseMs: how long the windows run between two steps at most.
    WxBatchSaveWindows(KXAuthorWxApp& app, unsigned pauseMs);
    ~WxBatchSaveWindows() override;

    bool ChooseBatchSetting(int mode, const std::string& caption, std::vector<std::string>& sources,
                            std::vector<std::string>& outputs) override;
    bool OpenDocumentFile(const std::string& path) override;
    void WaitWithMessages() override;
    void BeginProgress(const std::string& caption, int max) override;
    void StepProgress(int count) override;
    [[nodiscard]] bool IsProgressCancelled() override;
    void EndProgress() override;

private:
    /// Whether the work of the steps before is done: nothing the program posted or the toolkit
    /// holds waits. A page loading into the preview is none of it: no step needs the preview's
    /// page, which each write replaces whole and each newer load takes over from the older.
    static bool IsProgramIdle();

    KXAuthorWxApp& m_app;
    unsigned m_pauseMs;
    CProgressDlg* m_progress = nullptr;
};

}  // namespace kx
