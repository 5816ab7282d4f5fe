// Where the programs' windows open: dialogs centred on the main window, the main window at the
// place it was closed at, on the screen.
#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;
class wxWindow;

namespace kx {

/// The top-left corner of a window of size centred on area, kept inside screen (the work area
/// of a display): a window larger than the screen starts at the screen's top-left corner.
[[nodiscard]] wxPoint CentredPosition(const wxRect& area, const wxSize& size, const wxRect& screen);

/// The top-left corner of the frame of a dialog whose frame (title bar and borders included) is
/// of size, that opens centred on the frame of mainWindow as the author sees it, inside the work
/// area of its display; centred on the screen when there is no main window on the screen (null,
/// hidden or minimised).
[[nodiscard]] wxPoint DialogPosition(const wxWindow* mainWindow, const wxSize& size);

/// The room the window manager's frame takes around window (a top-level window on the screen):
/// its title bar and borders, width and height; none where there is no such frame. The frames of
/// a program's dialogs are drawn alike, so a dialog not yet framed will take what its main
/// window's frame takes.
[[nodiscard]] wxSize FrameRoom(const wxWindow* window);

/// The kept place of a main window (its frame's rectangle at the last close) put on the screen:
/// moved, and shrunk where it is larger, so that it lies whole in the work area of the display
/// it is most on (the first display when it is on none). A display taken away, a smaller
/// screen, or a place kept wrong never opens the window off the screen.
[[nodiscard]] wxRect KeptPlaceOnScreen(const wxRect& kept);

/// Where window stands on the screen as the author sees it, to be kept: the rectangle of the
/// frame the window manager put around it (title bar and borders), which is what the window's
/// Move and SetSize place; the window's own rectangle where there is no such frame; the place the
/// program gave it while it is not on the screen (the window manager has not yet put it there).
[[nodiscard]] wxRect ShownPlace(const wxTopLevelWindow& window);

}  // namespace kx
