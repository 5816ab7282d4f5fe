// The main loop's work done from inside a handler: what a command's wait runs, and what the GUI
// tests run while they wait for the program. A command never calls it itself: it waits with a
// CommandWait, which holds the windows it does not wait in.
#pragma once

#include <functional>

namespace kx {

/// Handles the program's events until done() answers true (asked at least every 10 ms): the
/// events it posted itself first, as a message pump would, then what the toolkit reports, then
/// the idle work, so windows repaint and timers fire. Any handler may run meanwhile. A main loop
/// asked to end ends once the wait is over. Without an active event loop (and off the
/// user-interface thread), it only waits.
void RunEventsUntil(const std::function<bool()>& done);

/// RunEventsUntil for ms milliseconds.
void RunEventsFor(unsigned ms);

}  // namespace kx
