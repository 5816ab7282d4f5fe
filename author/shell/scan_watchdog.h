// A bound on the calls into a scanner that may block (starting a page, reading its bytes).
// While a call is watched, a thread of the watchdog's own runs the cancel function once when the
// call outlasts the limit, or at once when the scan is cancelled. The cancel function runs on
// that thread while the watched call blocks (SANE lets sane_cancel end a blocked sane_start or
// sane_read so); the watched thread waits for it to return before it goes on, so the two never
// call the scanner at the same time otherwise.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace kx {

class ScanWatchdog {
public:
    using Clock = std::chrono::steady_clock;

    ScanWatchdog(std::function<void()> cancel, std::chrono::milliseconds limit);
    ~ScanWatchdog();
    ScanWatchdog(const ScanWatchdog&) = delete;
    ScanWatchdog& operator=(const ScanWatchdog&) = delete;

    /// A call that may block starts; its time counts from the last progress.
    void Enter();
    /// The call returned; waits while the cancel function still runs for it.
    void Leave();
    /// Bytes arrived: the limit counts from now.
    void Progress();
    /// The scan is cancelled: a watched call is cancelled at once.
    void CancelNow();
    /// Whether the limit has passed since the last progress.
    [[nodiscard]] bool Expired() const;
    /// Whether a watched call was cancelled because it outlasted the limit.
    [[nodiscard]] bool Stalled() const;

private:
    void Run();

    std::function<void()> m_cancel;
    const std::chrono::milliseconds m_limit;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    Clock::time_point m_deadline;
    bool m_bInCall = false;
    bool m_bCancelSent = false;  ///< for the call now watched
    bool m_bCancelling = false;  ///< the cancel function runs
    bool m_bCancelRequested = false;
    bool m_bStalled = false;
    bool m_bStop = false;
    std::thread m_thread;
};

}  // namespace kx
