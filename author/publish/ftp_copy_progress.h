// The copy progress window an upload drives, as the transfer sees it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>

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
    /// Handles user input until ready() answers true, asking it every few milliseconds and at
    /// once after each Wake (a transfer running beside the window meanwhile).
    virtual void WaitUntil(const std::function<bool()>& ready) {
        while (!ready()) {
            PumpMessages(1);
            m_wake.WaitFor(std::chrono::milliseconds(1));
        }
    }
    /// Makes a running WaitUntil ask its ready() again at once; called from any thread.
    virtual void Wake() { m_wake.Notify(); }
    /// True once the author pressed the cancel button.
    [[nodiscard]] virtual bool IsCancelled() const = 0;
    /// Closes the window and enables the parent window again.
    virtual void Destroy() = 0;

private:
    /// The wakes of a wait, one object's own (a copy starts without any).
    class WakeSignal {
    public:
        WakeSignal() = default;
        WakeSignal(const WakeSignal&) {}
        WakeSignal& operator=(const WakeSignal&) { return *this; }
        void Notify() {
            {
                const std::lock_guard lock(m_mutex);
                m_woken = true;
            }
            m_changed.notify_all();
        }
        /// Waits until notified or for at most bound.
        void WaitFor(std::chrono::milliseconds bound) {
            std::unique_lock lock(m_mutex);
            m_changed.wait_for(lock, bound, [this] { return m_woken; });
            m_woken = false;
        }

    private:
        std::mutex m_mutex;
        std::condition_variable m_changed;
        bool m_woken = false;
    };
    WakeSignal m_wake;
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
