// The desktop's rules for focus while the author works in another program: the program leaves
// them there. A window it shows meanwhile (a command's message at its end, a progress window)
// comes up without the keys, marked for the author in the task bar, and waits for them; no
// window of the program asks to be brought forward.
#pragma once

#include <functional>

class wxMessageDialog;
class wxTopLevelWindow;

namespace kx {

/// Whether the author is in another program now: the display gives the keys to a window of
/// another program (asked of the display with one round trip; the author may have gone while
/// the program was busy). False off an X display.
[[nodiscard]] bool AuthorInAnotherProgram();

/// From now on, for the program's life, each top-level window of the program but its main
/// window (mainWindow gives the toolkit's window, null while there is none) that comes on the
/// screen while the main window is there and the author is in another program comes up without
/// the keys: the window manager leaves the author where they are. The window and the one it
/// belongs to (its owner, or the main window) are marked urgent in the task bar until the author
/// comes back to either; then the window stands in front of its owner. A window that comes on
/// the screen while the author is here takes the keys as ever. The window manager's asking a
/// window of the program to take the keys, read only once the author has gone on to another
/// program (the program was busy, or the window manager answered the author's choices at once),
/// is declined. Once for the program: later calls do nothing.
void LeaveTheAuthorWhereTheyWork(std::function<void*()> mainWindow);

/// Called as box, a message box, begins to show (before the toolkit shows it): while the author
/// is in another program, the box comes up over the window it belongs to without bringing that
/// window forward first, which the toolkit's message box does and which took the keys from the
/// program the author is in.
void ShowBoxWithoutBringingItsOwnerForward(wxMessageDialog& box);

/// Brings window forward with the keys, as Raise does, unless the author is in another program:
/// the window then stays where it is.
void RaiseUnlessTheAuthorIsElsewhere(wxTopLevelWindow& window);

/// Whether the author is in the program (one of its windows is the active one) and has not
/// pressed a key or a button there for a moment, the program having read every one the author
/// gave (asked of the display with a round trip or two). A message that the program tells on
/// its own, at no command of the author's, waits for this: shown under the author's typing, it
/// took the letters typed on into it, or a blank answered it unread; shown as a busy program
/// comes back, it took the keys typed while it was busy.
[[nodiscard]] bool AuthorAtRestInTheProgram();

/// Shows box, a message the program tells on its own (see AuthorAtRestInTheProgram), as its
/// ShowModal does, and returns its answer: for its first moment with the keys it takes none, so
/// that a key the author typed on before seeing it (a blank, a Return) answers nothing.
int ShowUnaskedMessage(wxMessageDialog& box);

}  // namespace kx
