// A small animation that says a window is at work: a ring of dots, one of them bright, the
// brightness going round a few times a second.
#pragma once

#include <wx/timer.h>
#include <wx/window.h>

namespace kx {

/// The ring of dots: drawn by the program at a few frames a second (a wake of the program each
/// frame, where the toolkit's own spinner redraws at the screen's rate), on its parent's
/// background. It turns from Start to Stop (drawing nothing while it is not on the screen).
class BusyAnimation : public wxWindow {
public:
    BusyAnimation(wxWindow* parent, wxWindowID id);

    void Start();
    void Stop();
    [[nodiscard]] bool IsRunning() const { return m_timer.IsRunning(); }
    /// The frames drawn so far.
    [[nodiscard]] unsigned FramesDrawn() const { return m_framesDrawn; }

    /// How long each frame shows.
    static constexpr int FRAME_MS = 200;
    /// The dots of the ring.
    static constexpr int DOTS = 8;

private:
    void OnPaint(wxPaintEvent& event);
    void OnTimer(wxTimerEvent& event);

    wxTimer m_timer;
    int m_head = 0;
    unsigned m_framesDrawn = 0;
};

}  // namespace kx
