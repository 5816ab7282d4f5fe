// The main loop's work done from inside a handler: what a command's wait runs, and what the GUI
// tests run while they wait for the program. A command never calls it itself: it waits with a
// CommandWait, which holds the windows it does not wait in.
#pragma once

#include <functional>
#include <memory>

class wxEventLoopBase;
class wxEventLoopGuarantor;

namespace kx {

/// When a wait asks again whether it is over.
enum class WaitAsks {
    /// After each event and at least every 10 ms, the idle work run by the wait itself each
    /// time: for a done() that changes with the clock or with no event (another thread's flag).
    EveryStep,
    /// After each event it handles, and a wake (wxWakeUpIdle, from any thread) is one, and
    /// besides only every tenth of a second; the idle work runs as in the main loop, after
    /// the toolkit's events and the wakes. For a done() whose answer changes only with an
    /// event or a wake (a request whose worker wakes the wait at each step and at its end), so
    /// that the wait costs nothing while nothing happens.
    WhenWoken,
};

/// The event loop a wait on the user-interface thread runs. Before the main loop runs (a
/// question asked at start-up shows in the toolkit's own loop) there is none: the wait makes
/// one of its own the active one for as long as it lives, so that the windows' events go on
/// being handled. Loop() is null off that thread and without an application.
class WaitLoop {
public:
    WaitLoop();
    ~WaitLoop();
    WaitLoop(const WaitLoop&) = delete;
    WaitLoop& operator=(const WaitLoop&) = delete;

    [[nodiscard]] wxEventLoopBase* Loop() const { return m_loop; }

private:
    /// The toolkit library's own: a loop made active where none is, for its life.
    std::unique_ptr<wxEventLoopGuarantor> m_own;
    wxEventLoopBase* m_loop = nullptr;
};

/// Handles the program's events until done() answers true (see WaitAsks): the events it
/// posted itself first, as a message pump would, then what the toolkit reports, then the idle
/// work, so windows repaint and timers fire. Any handler may run meanwhile. A main loop asked
/// to end ends once the wait is over. Off the user-interface thread, or without an application,
/// it only waits.
void RunEventsUntil(const std::function<bool()>& done, WaitAsks asks = WaitAsks::EveryStep);

/// RunEventsUntil for ms milliseconds.
void RunEventsFor(unsigned ms);

}  // namespace kx
