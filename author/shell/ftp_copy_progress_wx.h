// The copy progress window of an FTP upload.
#pragma once

#include <type_traits>  // wx/weakref.h needs it first

#include <wx/dialog.h>
#include <wx/weakref.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "gui/command_wait.h"
#include "publish/ftp_copy_progress.h"
#include "publish/ftp_save_dialogs.h"

class wxGauge;
class wxStaticText;

namespace kx {

class BusyAnimation;

/// "FTP へファイルのコピー中...": the file being copied with the remaining time, a progress bar,
/// a running animation and a cancel button that only notes the wish: the request waiting beside
/// the window reads it each time the wait looks at the request (every few milliseconds, bytes
/// coming or not, and at each block), and ends at once. Modeless; made by WxFtpCopyProgress.
/// Another FTP command waits in it under a caption of its own.
class CFtpCopyProgressDialog : public wxDialog {
public:
    static constexpr int IDC_ANIMATION = 1279;
    static constexpr int IDC_PROGRESS = 1280;
    static constexpr int IDC_STATUS = 1281;

    /// caption: empty for the copy's own.
    explicit CFtpCopyProgressDialog(wxWindow* parent, const wxString& caption = wxEmptyString);

    /// The bar's range; totals beyond the bar's int range are scaled down.
    void SetRange(std::uint64_t total);
    void SetPos(std::uint64_t pos);
    void SetStatusText(const wxString& text);

    [[nodiscard]] wxGauge* GetProgressBar() const { return m_progress; }
    [[nodiscard]] wxStaticText* GetStatus() const { return m_status; }
    /// Whether the window was painted on the screen since it was shown.
    [[nodiscard]] bool WasPainted() const { return m_bPainted; }
    /// Lets the held windows go with the window.
    bool Destroy() override;

    bool m_bCancelled = false;

private:
    /// The windows shown before this one: the upload waits in it.
    std::optional<HeldWindows> m_held;
    wxStaticText* m_status = nullptr;
    wxGauge* m_progress = nullptr;
    BusyAnimation* m_animation = nullptr;
    unsigned m_nScaleShift = 0;
    bool m_bPainted = false;
};

/// The copy progress of an upload on a CFtpCopyProgressDialog over the program's main window,
/// which is disabled from Create to Destroy. One object serves one upload after another; another
/// FTP command waits for its server in it as well, under its own caption and over its own window.
class WxFtpCopyProgress final : public FtpCopyProgress {
public:
    /// How long Create waits at most for the window to show painted on the screen.
    static constexpr std::chrono::milliseconds SHOW_WAIT{3000};

    /// caption: the window's (CP932); empty for the copy's own.
    explicit WxFtpCopyProgress(std::string caption = {}) : m_caption(std::move(caption)) {}
    ~WxFtpCopyProgress() override;
    WxFtpCopyProgress(const WxFtpCopyProgress&) = delete;
    WxFtpCopyProgress& operator=(const WxFtpCopyProgress&) = delete;

    /// The window the next Create shows over and disables; null for the program's main window.
    void SetOwner(wxWindow* owner) { m_owner = owner; }
    void Create() override;
    void SetRange(std::uint64_t total) override;
    void SetPos(std::uint64_t pos) override;
    void SetStatusText(std::string_view text) override;
    void PumpMessages(unsigned ms) override;
    void WaitUntil(const std::function<bool()>& ready) override;
    void Wake() override;
    [[nodiscard]] bool IsCancelled() const override;
    void Destroy() override;

    /// The window while an upload runs; null otherwise.
    [[nodiscard]] CFtpCopyProgressDialog* Window() const { return m_dialog.get(); }

private:
    std::string m_caption;
    wxWeakRef<wxWindow> m_owner;
    wxWeakRef<CFtpCopyProgressDialog> m_dialog;
    wxWeakRef<wxWindow> m_parent;
    bool m_bCancelled = false;
};

}  // namespace kx
