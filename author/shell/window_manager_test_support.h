// A window manager for a test's virtual display.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace kx::testing {

/// A window manager on the display of $DISPLAY for the life of the object, so that windows can be
/// maximised and minimised there: the display's own where it has one (the test's display script
/// starts one and names it in KX_WINDOW_MANAGER_PID), openbox started for the object otherwise.
/// Running() tells whether one manages the display.
class ScopedWindowManager {
public:
    ScopedWindowManager();
    ~ScopedWindowManager();
    ScopedWindowManager(const ScopedWindowManager&) = delete;
    ScopedWindowManager& operator=(const ScopedWindowManager&) = delete;
    [[nodiscard]] bool Running() const { return running_; }
    /// Holds the window manager still until Resume, as a window manager slowed by a loaded
    /// machine is: it answers none of the display's events meanwhile.
    void Hold();
    void Resume();

private:
    pid_t pid_ = -1;
    /// Whether the object started the window manager (and ends it).
    bool own_ = true;
    bool running_ = false;
};

/// The display's window the window manager names as the active one; 0 for none.
[[nodiscard]] unsigned long ActiveWindow();
/// The program's windows as the window manager stacks them, from the bottom up (the display's
/// windows of the top-level windows it manages); empty without a window manager.
[[nodiscard]] std::vector<unsigned long> StackedWindows();
/// What the window manager lets the user do to the display's window ("_NET_WM_ACTION_CLOSE",
/// "_NET_WM_ACTION_MINIMIZE", ...); empty before it manages the window.
[[nodiscard]] std::vector<std::string> AllowedActions(unsigned long window);
/// What the display's window asks of the window manager in its Motif hints: the flags, the
/// functions offered and the decorations drawn (all 0 when it gives none).
struct MotifHints {
    unsigned long flags = 0, functions = 0, decorations = 0;
};
[[nodiscard]] MotifHints MotifHintsOf(unsigned long window);
/// The display's window of the toolkit's top-level window; 0 while it has none.
[[nodiscard]] unsigned long DisplayWindowOf(void* toolkitWindow);
/// Asks the window manager to bring the display's window in front with the keys, as a click on its
/// button in the task bar does.
void ActivateFromTaskBar(unsigned long window);
/// Asks the window manager to minimise the display's window, as the minimise button of its title
/// bar or a task bar does (the window's WM_CHANGE_STATE to the iconic state).
void MinimiseFromOutside(unsigned long window);
/// Whether the window manager has the display's window minimised (hidden) now.
[[nodiscard]] bool Minimised(unsigned long window);
/// Whether the display's window sets the urgency hint in its WM_HINTS.
[[nodiscard]] bool AsksForAttention(unsigned long window);
/// Whether the window manager has the display's window in the attention state
/// (_NET_WM_STATE_DEMANDS_ATTENTION), which a task bar shows.
[[nodiscard]] bool InAttentionState(unsigned long window);
/// The desktop the window manager has the display's window on, from 0; nullopt before it
/// manages the window.
[[nodiscard]] std::optional<unsigned long> DesktopOf(unsigned long window);
/// The desktop the window manager shows now, from 0; nullopt without a window manager.
[[nodiscard]] std::optional<unsigned long> ShownDesktop();
/// Asks the window manager to show desktop, as a pager does.
void ShowDesktop(unsigned long desktop);
/// Asks the window manager to move the display's window to desktop, as a pager does.
void MoveToDesktop(unsigned long window, unsigned long desktop);
/// The display's window the display's window says it stands over (its WM_TRANSIENT_FOR); 0 for
/// none.
[[nodiscard]] unsigned long TransientFor(unsigned long window);

/// A window of another program on the display (a client of its own), for the life of the object.
class OtherProgramWindow {
public:
    OtherProgramWindow();
    ~OtherProgramWindow();
    OtherProgramWindow(const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;
    /// Brings the window in front with the keys as the author does from the task bar, once the
    /// window manager shows it, handling the program's events meanwhile; false when it has not
    /// become the active window within a minute.
    bool BringToFront();
    /// Whether the window manager has it as the active window now.
    [[nodiscard]] bool Active() const;

private:
    void* display_ = nullptr;
    unsigned long window_ = 0;
};

/// Handles the program's events until the window manager has handled every request the program
/// sent it before the call (to activate, map or iconise a window) and the program has what the
/// display answered to them; false where no window manager answered within a minute.
bool WaitForWindowManager();

}  // namespace kx::testing
