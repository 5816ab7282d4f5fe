// The copy progress window an upload drives, as the transfer sees it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>
#include <thread>

namespace kx {

/// The modeless copy progress window of an upload: the file being copied with the remaining
/// time, a progress bar and a cancel button. The program shows it as a window and disables its
/// main window from Create to Destroy; tests record the calls. Texts are CP932.
class FtpCopyProgress {
public:
    virtual ~FtpCopyProgress() = default;
    /// Shows the window (and disables the parent window until Destroy).
    virtual void Create() = 0;
    /// The bar runs from 0 to total bytes.
    virtual void SetRange(std::uint64_t total) = 0;
    virtual void SetPos(std::uint64_t pos) = 0;
    virtual void SetStatusText(std::string_view text) = 0;
    /// Handles waiting user input until at least ms milliseconds have passed since the call.
    virtual void PumpMessages(unsigned ms) = 0;
    /// Handles user input until ready() answers true, asking it every few milliseconds (a
    /// transfer running beside the window meanwhile).
    virtual void WaitUntil(const std::function<bool()>& ready) {
        while (!ready()) {
            PumpMessages(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    /// True once the author pressed the cancel button.
    [[nodiscard]] virtual bool IsCancelled() const = 0;
    /// Closes the window and enables the parent window again.
    virtual void Destroy() = 0;
};

/// No window at all: nothing is shown and nothing is ever cancelled (headless runs).
class NullFtpCopyProgress final : public FtpCopyProgress {
public:
    void Create() override {}
    void SetRange(std::uint64_t) override {}
    void SetPos(std::uint64_t) override {}
    void SetStatusText(std::string_view) override {}
    void PumpMessages(unsigned) override {}
    [[nodiscard]] bool IsCancelled() const override { return false; }
    void Destroy() override {}
};

}  // namespace kx
