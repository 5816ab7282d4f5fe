#include "gui/event_pump.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/thread.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace kx {

WaitLoop::WaitLoop() {
    if (!wxThread::IsMain() || wxTheApp == nullptr) return;
    m_own = std::make_unique<wxEventLoopGuarantor>();
    m_loop = wxEventLoopBase::GetActive();
}

// A loop run meanwhile (a modal dialog's) has given the active place back by the end.
WaitLoop::~WaitLoop() = default;

void RunEventsUntil(const std::function<bool()>& done, WaitAsks asks) {
    using Clock = std::chrono::steady_clock;
    constexpr auto STEP = std::chrono::milliseconds(10);
    constexpr auto UNWOKEN_STEP = std::chrono::milliseconds(100);
    const bool everyStep = asks == WaitAsks::EveryStep;
    const WaitLoop waitLoop;
    wxEventLoopBase* loop = waitLoop.Loop();
    if (loop == nullptr) {
        while (!done()) std::this_thread::sleep_for(STEP);
        return;
    }
    for (;;) {
        wxTheApp->ProcessPendingEvents();
        if (done()) return;
        // Waits for the next event (a wake is one) at most a step. What it answers about the
        // loop's end is not asked: a loop that is to end ends once the wait is over, and a wait
        // that runs before the main loop (at start-up) would hear that it ends at every step.
        loop->DispatchTimeout(static_cast<unsigned long>((everyStep ? STEP : UNWOKEN_STEP).count()));
        while (loop->Pending() && !done()) {
            if (!loop->Dispatch()) break;
        }
        // The toolkit's loop runs the idle work itself after its events and the wakes; run
        // again after every event, it would walk all the windows at each of the many wakes
        // that are not the program's (the preview's own traffic).
        if (!everyStep) continue;
        // The idle work, as long as it asks for more (bounded, so a handler that always asks
        // for more cannot hold the wait past its end).
        const Clock::time_point idleEnd = Clock::now() + STEP;
        for (int round = 0; round < 100 && wxTheApp->ProcessIdle(); ++round) {
            if (Clock::now() >= idleEnd || done()) break;
        }
        if (done()) return;
    }
}

void RunEventsFor(unsigned ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    RunEventsUntil([end] { return std::chrono::steady_clock::now() >= end; });
}

}  // namespace kx
