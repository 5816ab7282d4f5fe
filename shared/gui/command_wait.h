// While a command waits (for a password, a server, a scan, the author in one of its dialogs), the
// windows that are not its own (the one it waits in and those it shows meanwhile) take nothing:
// no close, drop, timer, menu, key or click reaches them until the wait is over.
#pragma once

#include <memory>

class wxDialog;
class wxEvtHandler;
class wxWindow;

namespace kx {

/// While it lives, the top-level windows shown when it began are held, but for the command's own
/// windows and the own windows of the other holds: a close request to them is refused, files
/// dropped on them, their keys, clicks, wheel turns and menu and tool commands are dropped (in
/// every part of them: a drop-down list does not open, an up-down control does not step, a
/// notebook tab is not chosen), and their timers are put off until no window is held any more
/// (a one-shot timer then fires once, at once); they show no tooltips meanwhile. One rule says which windows are the command's
/// own: the window it waits in (ownWindow: its progress window, or a window it shows for the
/// author to answer), and every window shown while it waits, which only the command can have
/// shown (nothing else runs meanwhile); all others wait. A window shown during a wait inside
/// another stays the command's own until the outer wait is over. The own windows take the
/// author's input even under a modal dialog that was open when the hold began; a modal dialog
/// shown during the wait holds the rest as every modal dialog does.
/// When the last hold of a command (not of a modal dialog) ends, what the author gave the
/// program during it and the program reads only afterwards is dropped: clicks and the window
/// manager's close requests made before that moment (see DropInputGivenUntilNow), so that a
/// close given during the wait never ends the program once it is over. Keys are text typed
/// ahead: those given to the held windows, or to the window the command waits in (but for its
/// cancel key), are kept meanwhile and go, in their order, to the window that has the keys once
/// the wait is over (a dialog the command opens, a menu): see KeepKeysDuringWaits.
/// Holds nest; they work while a CCommandWaitGuard lives. A command waits through CommandWait,
/// which holds with one of these; a progress window holds with one for as long as it is shown.
class HeldWindows {
public:
    explicit HeldWindows(wxWindow* ownWindow = nullptr);
    /// Holds the windows shown now while dialog waits for the author in its modal loop (from
    /// the moment it shows until it closes; a dialog that never shows holds nothing).
    [[nodiscard]] static std::unique_ptr<HeldWindows> WhileModal(wxDialog& dialog);
    ~HeldWindows();
    HeldWindows(const HeldWindows&) = delete;
    HeldWindows& operator=(const HeldWindows&) = delete;

    /// Whether any window is held now.
    [[nodiscard]] static bool AnyHeld();
    /// Whether window (a top-level one) is held now.
    [[nodiscard]] static bool IsHeld(const wxWindow& window);

private:
    struct ModalTag {};
    HeldWindows(wxDialog& dialog, ModalTag);
    unsigned long m_number = 0;
};

/// Lets window take files dropped on it as DragAcceptFiles does (a wxEVT_DROP_FILES for the
/// files), but while its top-level window is held it takes none: the drag source is told that the
/// drop was refused, and no file is copied or moved on its side.
void AcceptDroppedFilesUnlessHeld(wxWindow& window);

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
