// The menu bar's keys from controls that would take them for their own moves. The toolkit gives
// a key to the focused control before the menus' accelerators, and a list takes some of the
// menus' keys itself (Ctrl+N and Ctrl+P step its cursor, Ctrl+F starts its search, Ctrl+arrows
// move its cursor): a main window hands such a key to its menu command first. The access keys of
// the menu bar (Alt and a title's letter) open their menus whatever control of the window shows
// the same letter.
#pragma once

class wxFrame;
class wxKeyEvent;
class wxMenuBar;
class wxWindow;

namespace kx {

/// Whether the update handlers of window (a main window) enable command now; a command that no
/// handler speaks of is enabled, as its menu item is.
[[nodiscard]] bool IsCommandEnabledNow(wxWindow& window, int command);

/// For a key event (wxEVT_CHAR_HOOK) of frame: when its key is the key of a command of frame's
/// menu bar that is enabled now, runs the command as a click on its menu item does (a check
/// item turns over, a radio item is chosen), stops the key there and answers true. Answers
/// false, leaving the event as it was, for a key pressed in a text box (it keeps its editing
/// keys), a key of frame's own accelerator table (asked before any control anyway), any other
/// key, and the key of a disabled command (it stays the control's, as a disabled menu item
/// leaves it).
bool RunMenuCommandOfKey(wxFrame& frame, wxKeyEvent& event);

/// For a key event (wxEVT_CHAR_HOOK) of frame: when it is Alt with the access key of a menu of
/// frame's menu bar that is enabled, opens that menu as the key does on the bar alone, stops the
/// key there and answers true; else answers false, leaving the event as it was. The toolkit
/// takes turns among the window's controls that show one access key (a check box of a form
/// beside the bar's title), and a label with no control to go to takes the key for nothing:
/// the menu bar's letters are the bar's.
bool OpenMenuOfAccessKey(wxFrame& frame, wxKeyEvent& event);

/// From now on, in an open menu of bar, a letter that several entries of the menu show as their
/// access key ("名前の変更(&N)" and "次のプロパティ ページ(&N)") selects them in turn, from the
/// first, whichever of them are enabled now, and runs none: Return runs the one selected. The
/// toolkit counts only the enabled entries and runs the only one at once, so that the letter
/// ran another command while the first was disabled for a moment (a page loading).
void LetSharedAccessKeysTakeTurns(wxMenuBar& bar);

}  // namespace kx
