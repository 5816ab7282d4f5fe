// The package builder's core reaching the user and the main window through wx.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <wx/string.h>

#include "builder_host.h"
#include "gui/command_wait.h"

class wxFrame;
class wxProgressDialog;

namespace kx::sb {

class BuilderDialogs;
class PrivateMessageTarget;

/// Message boxes, the save-changes question and the save dialog, the status bar, the wait cursor
/// and the private messages to the main window.
class WxBuilderHost final : public BuilderHost {
public:
    explicit WxBuilderHost(BuilderDialogs& dialogs);
    ~WxBuilderHost() override;
    /// The main window (and the target of its private messages); null while there is none.
    void SetFrame(wxFrame* frame, PrivateMessageTarget* target) {
        m_frame = frame;
        m_target = target;
    }
    void SetDialogs(BuilderDialogs& dialogs) { m_dialogs = &dialogs; }
    [[nodiscard]] BuilderDialogs& Dialogs() const { return *m_dialogs; }

    void ShowMessage(std::string_view text, BuilderIcon icon) override;
    SaveChangesAnswer AskSaveChanges(std::string_view title) override;
    std::optional<std::string> AskSavePackagePath() override;
    std::intptr_t SendToFrame(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void SetStatusText(std::string_view text) override;
    void SetWaitCursor(bool on) override;
    ReplaceAnswer AskReplaceFile(std::string_view target, std::string_view source) override;
    void BeginProgress(std::string_view caption, int count) override;
    bool StepProgress(int done, std::string_view text) override;
    void EndProgress() override;
    void RunLongStep(std::string_view caption,
                     const std::function<void(const std::function<void(double)>& report)>& step) override;
    /// The progress window while a task shows one; null otherwise.
    [[nodiscard]] wxProgressDialog* Progress() const { return m_progress.get(); }

private:
    /// Shows the progress window of a task of count steps under caption (with a Cancel button
    /// when cancellable) and holds the other windows while it shows.
    void ShowProgress(std::string_view caption, int count, bool cancellable);

    BuilderDialogs* m_dialogs;
    wxFrame* m_frame = nullptr;
    PrivateMessageTarget* m_target = nullptr;
    std::unique_ptr<wxProgressDialog> m_progress;
    /// The windows shown before the progress window: the task waits in it.
    std::optional<HeldWindows> m_held;
    wxString m_progressCaption;
};

}  // namespace kx::sb
