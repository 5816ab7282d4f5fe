/*
 * Run sleeps on its own thread until a call bracketed by Enter and Leave passes the deadline or
 * CancelNow asks, then runs the cancel function. One mutex guards the flags and deadline; one
 * condition variable wakes both sides.
 */
#include "shell/scan_watchdog.h"

namespace kx {

// m_thread is declared last, so Run starts with the other members already built.
ScanWatchdog::ScanWatchdog(std::function<void()> cancel, std::chrono::milliseconds limit)
    : m_cancel(std::move(cancel)), m_limit(limit), m_deadline(Clock::now() + limit), m_thread([this] { Run(); }) {}

ScanWatchdog::~ScanWatchdog() {
    {
        const std::lock_guard lock(m_mutex);
        m_bStop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void ScanWatchdog::Enter() {
    {
        const std::lock_guard lock(m_mutex);
        m_bInCall = true;
        m_bCancelSent = false;
    }
    m_changed.notify_all();
}

void ScanWatchdog::Leave() {
    std::unique_lock lock(m_mutex);
    m_bInCall = false;
    m_changed.wait(lock, [this] { return !m_bCancelling; });
}

void ScanWatchdog::Progress() {
    const std::lock_guard lock(m_mutex);
    // No wake-up is needed: Run wakes at the old deadline, finds it moved and waits again.
    m_deadline = Clock::now() + m_limit;
}

void ScanWatchdog::CancelNow() {
    {
        const std::lock_guard lock(m_mutex);
        // Stays set, so calls entered later are cancelled at once too.
        m_bCancelRequested = true;
    }
    m_changed.notify_all();
}

bool ScanWatchdog::Expired() const {
    const std::lock_guard lock(m_mutex);
    return Clock::now() >= m_deadline;
}

bool ScanWatchdog::Stalled() const {
    const std::lock_guard lock(m_mutex);
    return m_bStalled;
}

void ScanWatchdog::Run() {
    std::unique_lock lock(m_mutex);
    while (!m_bStop) {
        if (m_bInCall && !m_bCancelSent && (m_bCancelRequested || Clock::now() >= m_deadline)) {
            if (!m_bCancelRequested) m_bStalled = true;
            m_bCancelSent = true;
            m_bCancelling = true;
            // Unlocked, so the other methods don't block while the cancel function runs.
            lock.unlock();
            m_cancel();
            lock.lock();
            m_bCancelling = false;
            m_changed.notify_all();
            // Rechecks m_bStop, whose notification may have come during the cancel.
            continue;
        }
        if (m_bInCall && !m_bCancelSent) {
            m_changed.wait_until(lock, m_deadline);
        } else {
            m_changed.wait(lock);
        }
    }
}

}  // namespace kx
