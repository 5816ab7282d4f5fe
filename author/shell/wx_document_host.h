// The document host on the program's windows.
#pragma once

#include <type_traits>  // wx/weakref.h needs it first

#include <functional>
#include <utility>

#include <wx/weakref.h>

#include "document/document_host.h"
#include "document/kx_author_app.h"
#include "shell/main_frame.h"

namespace kx {

/// Message boxes, questions and the save dialog as modal wx dialogs over the main window,
/// messages, timers, status texts and view updates of the main window, the keyboard and the
/// system colours. Before the main window exists and after it is gone, messages, timers and
/// updates are dropped and sends answer 0.
class WxDocumentHost final : public DocumentHost {
public:
    void SetFrame(CMainFrame* frame) { frame_ = frame; }
    [[nodiscard]] CMainFrame* Frame() const { return frame_.get(); }
    /// What MaterialReplaced does.
    void SetMaterialReplaced(std::function<void()> forget) { materialReplaced_ = std::move(forget); }
    /// The application state that keeps the recent-file list.
    void SetAppState(CKXAuthorApp* app) { app_ = app; }

    void ShowMessage(std::string_view text, MessageIcon icon) override;
    AskAnswer Ask(std::string_view text, MessageIcon icon, AskButtons buttons) override;
    OverwriteAnswer AskOverwrite(const OverwriteQuestion& question) override;
    void PostToFrame(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    std::intptr_t SendToFrame(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void StartTimer(int id, int milliseconds) override;
    void KillTimer(int id) override;
    [[nodiscard]] bool IsShiftDown() const override;
    [[nodiscard]] bool IsAltDown() const override;
    [[nodiscard]] std::uint32_t GetSystemWindowColor() const override;
    void ResetStatusText(bool idle) override;
    void UpdateAllViews(int hint) override;
    void InitialUpdateViews() override;
    void AddToRecentFileList(std::string_view path) override;
    void ShowStatusText(std::string_view text) override;
    void SetWaitCursor(bool on) override;
    void Beep() override;
    std::optional<std::string> AskSaveFilePath(std::string_view proposedPath) override;
    AskAnswer AskDefaultNo(std::string_view text, MessageIcon icon) override;
    AskAnswer AskDefaultNoUtf8(std::string_view utf8, MessageIcon icon) override;
    bool OpenInBrowser(std::string_view path, bool bDefaultAction) override;
    void MaterialReplaced() override {
        if (materialReplaced_) materialReplaced_();
    }

private:
    AskAnswer AskWithStyle(const wxString& text, MessageIcon icon, AskButtons buttons, long extraStyle);
    /// The window a message box of the host's blocks: the program's modal dialog the author is in,
    /// else the main window.
    [[nodiscard]] wxWindow* BoxOwner() const;

    wxWeakRef<CMainFrame> frame_;
    CKXAuthorApp* app_ = nullptr;
    std::function<void()> materialReplaced_;
};

}  // namespace kx
