// The borderless window with the program's picture shown over the main window at start-up.
#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <memory>

class wxEvent;

namespace kx {

/// The splash window: the program's picture (bitmap resource 281) in a window without border or
/// caption, centred over the main window. It closes after two seconds or at the first key or
/// mouse-button press, which it takes (in any window of the program, the splash window's own
/// included); it shows once, while the main window is being made. A modal dialog (a question or
/// a message of the start) closes it before it shows: nothing the author must read stands under
/// it.
class CSplashWindow : public wxFrame {
public:
    /// Whether showing is enabled (by the command line at start-up).
    static void EnableSplashScreen(bool enable);
    /// Shows the splash window over parent (the main window), unless showing is disabled or a
    /// splash window exists. Nothing shows when the picture cannot be loaded.
    static void ShowSplashScreen(wxWindow* parent);
    /// Offered every event of the program first: true when the event (a key or mouse-button
    /// press) closed the splash window and must do nothing else.
    static bool PreTranslateAppMessage(const wxEvent& event);

    /// The one splash window, or null.
    static CSplashWindow* s_pSplashWnd;
    /// Whether showing is enabled; initially not.
    static int s_bShowSplashWnd;

    ~CSplashWindow() override;

private:
    CSplashWindow() = default;
    /// Makes the window for the picture; false when the picture cannot be loaded.
    bool Create(wxWindow* parent);
    /// Closes the window and repaints the main window.
    void HideSplashScreen();
    void OnPaint(wxPaintEvent& event);
    void OnTimer(wxTimerEvent& event);
    /// The toolkit's events of the splash window itself: a key press, which wx gives to no control
    /// (the window has none), closes it and goes no further; the rest go on as usual.
    static int OnToolkitEvent(void* window, void* event, void* data);

    /// Closes the splash window before any modal dialog shows, for as long as it lives.
    class GivesWayToDialogs : public wxModalDialogHook {
    public:
        GivesWayToDialogs() { Register(); }
        ~GivesWayToDialogs() override { Unregister(); }
        GivesWayToDialogs(const GivesWayToDialogs&) = delete;
        GivesWayToDialogs& operator=(const GivesWayToDialogs&) = delete;

    protected:
        int Enter(wxDialog* dialog) override;
        void Exit(wxDialog*) override {}
    };

    wxBitmap m_bitmap;
    wxTimer m_timer;
    std::unique_ptr<GivesWayToDialogs> m_givesWay;
};

}  // namespace kx
