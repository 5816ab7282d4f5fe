// The display as a person sees it and the hand at it, through a display connection of its own:
// a test may look at the program's windows and click them from a thread of its own while the
// program's thread is busy, as a person at the screen does.
#pragma once

#include <wx/gdicmn.h>

#include <string>

namespace kx::testing {

/// A connection of its own to the display of $DISPLAY; used from one thread at a time.
class ScreenObserver {
public:
    ScreenObserver();
    ~ScreenObserver();
    ScreenObserver(const ScreenObserver&) = delete;
    ScreenObserver& operator=(const ScreenObserver&) = delete;

    [[nodiscard]] bool Connected() const { return m_display != nullptr; }
    /// The window the window manager manages under the title (UTF-8) that is shown on the
    /// screen now; 0 while there is none.
    [[nodiscard]] unsigned long ShownWindowTitled(const std::string& title);
    /// The screen position of the top-left corner of the display's window.
    [[nodiscard]] wxPoint OriginOf(unsigned long window);
    /// The size of the display's window; empty when it cannot be read.
    [[nodiscard]] wxSize SizeOf(unsigned long window);
    /// How many pixels of rect (in the window) are dark, as text and lines are drawn on a light
    /// window; -1 when the window cannot be read.
    [[nodiscard]] int DarkPixelsIn(unsigned long window, const wxRect& rect);
    /// Moves the pointer to at (screen) and clicks the left button there.
    bool ClickAt(wxPoint at);

private:
    void* m_display = nullptr;
};

}  // namespace kx::testing
