// Waiting on the user-interface thread, inside a command, for work done elsewhere (a server, a
// scan, the preview, a person), without freezing the windows and without letting anything else
// happen meanwhile.
#pragma once

#include <functional>

#include "gui/command_wait.h"
#include "gui/event_pump.h"

class wxWindow;

namespace kx {

/// What a wait lets run besides the painting of the windows.
enum class WaitLets {
    /// Painting only (and the clipboard's traffic with other programs), under the busy cursor:
    /// the events the program posted itself wait until the wait is over (a wait in the middle
    /// of a call: the secret store, the screenshot portal, the screen's change before a
    /// capture, an answer of the clipboard's owner).
    Painting,
    /// The program's own work too: its posted events, its idle work and the timers of windows
    /// not held (the pauses that let an opened material's windows settle, the preview, a
    /// transfer's own progress window).
    ProgramWork,
};

/// One wait of a command. While it lives, the windows are held (see HeldWindows) but for the
/// command's own: the window the command waits in (none (null), its progress window, or a dialog
/// it shows for the author to answer: a Cancel, a person's prompt) and any window it shows while
/// it waits. They take the author's input all the while, even when the wait began under a modal
/// dialog. For and Until wait in it; they may be called again and again while it lives.
class CommandWait {
public:
    explicit CommandWait(WaitLets lets, wxWindow* ownWindow = nullptr);
    CommandWait(const CommandWait&) = delete;
    CommandWait& operator=(const CommandWait&) = delete;

    /// Waits until ready() answers true (asked every few milliseconds; not at all when it
    /// answers true at once). Off the user-interface thread, or without an application, it only
    /// waits.
    void Until(const std::function<bool()>& ready);
    /// Until for a ready() whose answer changes only with an event the windows take or a wake
    /// (wxWakeUpIdle, from any thread: a request's worker at each step and at its end): asked
    /// then, and besides only every tenth of a second, so a silent peer costs no work.
    void UntilWoken(const std::function<bool()>& ready);
    /// Waits ms milliseconds.
    void For(unsigned ms);

private:
    void Wait(const std::function<bool()>& ready, WaitAsks asks);

    WaitLets m_lets;
    bool m_bOwnWindow;
    HeldWindows m_held;
};

}  // namespace kx
