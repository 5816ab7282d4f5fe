// While a command waits (for a password, a server, a scan, the author in one of its dialogs), the
// windows it is not waiting in take nothing: no close, drop, timer, menu, key or click reaches
// them until the wait is over.
#pragma once

#include <memory>

class wxDialog;
class wxEvtHandler;

namespace kx {

/// While it lives, the top-level windows shown when it began are held: a close request to them
/// is refused, files dropped on them, their keys, clicks and menu and tool commands are
/// dropped, and their timers are put off until no window is held any more (a one-shot timer
/// then fires once, at once). Windows shown later (the dialog or progress window the command
/// waits in) go on as usual. Holds nest; they work while a CCommandWaitGuard lives.
class HeldWindows {
public:
    HeldWindows();
    /// Holds the windows shown now while dialog waits for the author in its modal loop (from
    /// the moment it shows until it closes; a dialog that never shows holds nothing).
    explicit HeldWindows(wxDialog& dialog);
    ~HeldWindows();
    HeldWindows(const HeldWindows&) = delete;
    HeldWindows& operator=(const HeldWindows&) = delete;

    /// Whether any window is held now.
    [[nodiscard]] static bool AnyHeld();

private:
    unsigned long m_number = 0;
};

/// The timer of owner with that id only draws (a status-bar indicator that blinks while a
/// transfer runs): it goes on firing while its window is held.
void LetTimerRunWhileHeld(const wxEvtHandler& owner, int id);

/// While it lives, windows are held during every wait: the wait of each modal dialog, and
/// each HeldWindows. Each program's application object holds one.
class CCommandWaitGuard {
public:
    CCommandWaitGuard();
    ~CCommandWaitGuard();
    CCommandWaitGuard(const CCommandWaitGuard&) = delete;
    CCommandWaitGuard& operator=(const CCommandWaitGuard&) = delete;

private:
    struct Hooks;
    std::unique_ptr<Hooks> m_hooks;
};

}  // namespace kx
