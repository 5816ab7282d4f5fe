// The first showing of a program's main window on a desktop whose window manager is slow to
// answer.
#pragma once

#include <functional>

class wxTopLevelWindow;

namespace kx {

/// Shows the main window for the first time at the size it was made with, its frame included.
///
/// On an X display the toolkit keeps a new window hidden until the window manager has said how
/// wide its frame is, so that the frame and the window together come out at the size asked for.
/// It waits one second for that answer and then shows the window with no frame counted: a loaded
/// desktop answers later than that, and the window came out larger by its frame at each such
/// start (the place kept at the end then grows by as much). The answer is waited for longer here;
/// a window manager that never gives it still gets the window shown.
void ShowMainWindowAtItsSize(wxTopLevelWindow& window);

/// Returns once the main window, just shown, stands on the screen at the size it was shown at,
/// and where placed says it stands (its own kept place), so that a window shown over it next
/// (a question at the start) is centred over the window the author sees, not over the strip the
/// toolkit maps first. A window manager that never puts it there holds the program a few seconds
/// at most.
void WaitUntilMainWindowStandsInItsPlace(wxTopLevelWindow& window, const std::function<bool()>& placed);

}  // namespace kx
