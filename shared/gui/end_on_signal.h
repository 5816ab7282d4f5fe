// The program's end when the session asks for it from outside (SIGTERM or SIGHUP at log-out,
// SIGINT) or takes its display away.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace kx {

/// While it lives, SIGTERM, SIGHUP and SIGINT end the program within a few seconds, asking
/// nothing. The signal is taken on a thread of its own (never in the signal's context), and the
/// end is run on the user-interface thread: at the main loop's top level, close() closes the
/// main window as a forced close does (the program then ends as usual); inside a dialog's or a
/// wait's loop, which cannot be left in order, endNow() stores what the program keeps and
/// removes its temporary files, and the process ends at once with status 0. When neither has
/// ended the process within bound (a wait that never lets the loop run, a step that hangs),
/// lastResort() runs on the signal's thread (only what needs no window: the changed material
/// kept as the last bytes it has, the temporary folder removed) and the process ends with
/// status 1, within two more seconds even when lastResort or the flush of the outputs cannot
/// finish. A second signal meanwhile (SIGHUP after SIGTERM, as a session's end sends them)
/// changes nothing.
///
/// When the display goes (its server ended, a log-out that ends it), displayLost() runs on the
/// user-interface thread, where the toolkit found it gone (it may call no window), and the
/// process ends with status 1, within the same bounds. A thread of the watch's own sees the
/// display go as it goes: where the user-interface thread does not come to read it within the
/// bound (a save waiting for a slow folder holds it), lastResort() runs then, as after a signal.
class EndOnSignal {
public:
    struct Steps {
        /// Told first on either path (what is not saved, on the error output).
        std::function<void()> tell;
        std::function<void()> close;
        std::function<void()> endNow;
        std::function<void()> lastResort;
        std::function<void()> displayLost;
    };
    EndOnSignal(Steps steps, std::chrono::milliseconds bound);
    ~EndOnSignal();
    EndOnSignal(const EndOnSignal&) = delete;
    EndOnSignal& operator=(const EndOnSignal&) = delete;

    /// Whether the main loop runs a dialog or a wait now rather than being at its top level.
    [[nodiscard]] static bool InsideALoop();

private:
    struct Watch;
    std::unique_ptr<Watch> m_watch;
};

}  // namespace kx
