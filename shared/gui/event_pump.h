// The main loop's work done from inside a handler: what a command's wait runs, and what the GUI
// tests run while they wait for the program. A command never calls it itself: it waits with a
// CommandWait, which holds the windows it does not wait in.
#pragma once

#include <functional>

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

/// Handles the program's events until done() answers true (see WaitAsks): the events it
/// posted itself first, as a message pump would, then what the toolkit reports, then the idle
/// work, so windows repaint and timers fire. Any handler may run meanwhile. A main loop asked
/// to end ends once the wait is over. Without an active event loop (and off the user-interface
/// thread), it only waits.
void RunEventsUntil(const std::function<bool()>& done, WaitAsks asks = WaitAsks::EveryStep);

/// RunEventsUntil for ms milliseconds.
void RunEventsFor(unsigned ms);

}  // namespace kx
