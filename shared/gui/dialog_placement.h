// Where the programs' dialogs open: centred on the main window.
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

namespace kx {

/// The top-left corner of a window of size centred on area, kept inside screen (the work area
/// of a display): a window larger than the screen starts at the screen's top-left corner.
[[nodiscard]] wxPoint CentredPosition(const wxRect& area, const wxSize& size, const wxRect& screen);

/// The top-left corner of a dialog of size that opens centred on mainWindow, inside the work
/// area of its display; centred on the screen when there is no main window on the screen (null,
/// hidden or minimised).
[[nodiscard]] wxPoint DialogPosition(const wxWindow* mainWindow, const wxSize& size);

}  // namespace kx
