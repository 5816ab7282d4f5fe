#include "gui/dialog_placement.h"

#include <wx/display.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>

#include "gui/gtk_calls.h"

namespace kx {
namespace {

/// Whether window is on the screen to centre a dialog on.
bool OnScreen(const wxWindow* window) {
    if (window == nullptr || !window->IsShownOnScreen()) return false;
    const auto* topLevel = dynamic_cast<const wxTopLevelWindow*>(window);
    return topLevel == nullptr || !topLevel->IsIconized();
}

/// The work area of display, or of the first display when there is no such display.
wxRect WorkArea(int display) {
    return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}

}  // namespace

wxPoint CentredPosition(const wxRect& area, const wxSize& size, const wxRect& screen) {
    const auto fit = [](int start, int length, int screenStart, int screenLength) {
        return std::max(screenStart, std::min(start, screenStart + screenLength - length));
    };
    return {fit(area.x + (area.width - size.x) / 2, size.x, screen.x, screen.width),
            fit(area.y + (area.height - size.y) / 2, size.y, screen.y, screen.height)};
}

wxPoint DialogPosition(const wxWindow* mainWindow, const wxSize& size) {
    if (OnScreen(mainWindow)) {
        // The main window's frame as the display has it: the window's own rectangle lacks its
        // title bar and borders, or is not yet where the window manager put it.
        const auto* topLevel = dynamic_cast<const wxTopLevelWindow*>(mainWindow);
        const wxRect area = topLevel != nullptr ? ShownPlace(*topLevel) : mainWindow->GetScreenRect();
        return CentredPosition(area, size, WorkArea(wxDisplay::GetFromWindow(mainWindow)));
    }
    // No main window yet (a message at start-up) or none to be seen: the screen the pointer is on.
    const wxRect screen = WorkArea(wxDisplay::GetFromPoint(wxGetMousePosition()));
    return CentredPosition(screen, size, screen);
}

wxSize FrameRoom(const wxWindow* window) {
    wxRect frame, own;
    if (!OnScreen(window) || !ToolkitWindowFrameOnScreen(window->GetHandle(), frame.x, frame.y, frame.width, frame.height) ||
        !ToolkitWindowOnScreen(window->GetHandle(), own.x, own.y, own.width, own.height)) {
        return {0, 0};
    }
    return {std::max(frame.width - own.width, 0), std::max(frame.height - own.height, 0)};
}

wxRect KeptPlaceOnScreen(const wxRect& kept) {
    // The display that holds the most of the rectangle.
    int best = wxNOT_FOUND;
    long bestArea = 0;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect common = wxDisplay(i).GetGeometry().Intersect(kept);
        const long area = common.IsEmpty() ? 0 : static_cast<long>(common.width) * common.height;
        if (area > bestArea) {
            bestArea = area;
            best = static_cast<int>(i);
        }
    }
    const wxRect screen = WorkArea(best);
    wxRect placed = kept;
    placed.width = std::clamp(placed.width, 1, std::max(screen.width, 1));
    placed.height = std::clamp(placed.height, 1, std::max(screen.height, 1));
    placed.x = std::clamp(placed.x, screen.x, screen.x + screen.width - placed.width);
    placed.y = std::clamp(placed.y, screen.y, screen.y + screen.height - placed.height);
    return placed;
}

wxRect ShownPlace(const wxTopLevelWindow& window) {
    wxRect frame;
    if (ToolkitWindowFrameOnScreen(window.GetHandle(), frame.x, frame.y, frame.width, frame.height)) return frame;
    // Not on the screen (yet): the place the program gave it, not where the display holds the
    // window that the window manager has still to place.
    return window.GetRect();
}

}  // namespace kx
