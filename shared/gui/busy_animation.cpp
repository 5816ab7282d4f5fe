/*
 * Paints a ring of dots whose bright one moves a step per timer tick. OnTimer advances m_head and
 * requests a repaint; OnPaint derives the picture from m_head alone, so an extra repaint shows the
 * same step. Stop keeps m_head, and Start goes on from there.
 */
#include "gui/busy_animation.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kx {

BusyAnimation::BusyAnimation(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, parent->FromDIP(wxSize(16, 16)), wxBORDER_NONE), m_timer(this) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(GetSize());
    Bind(wxEVT_PAINT, &BusyAnimation::OnPaint, this);
    Bind(wxEVT_TIMER, &BusyAnimation::OnTimer, this);
}

void BusyAnimation::Start() {
    // Starting a running wxTimer again would restart its interval and delay the next frame.
    if (!m_timer.IsRunning()) m_timer.Start(FRAME_MS);
}

void BusyAnimation::Stop() { m_timer.Stop(); }

void BusyAnimation::OnTimer(wxTimerEvent&) {
    if (!IsShownOnScreen()) return;
    m_head = (m_head + 1) % DOTS;
    Refresh(false);
}

void BusyAnimation::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxColour back = GetParent()->GetBackgroundColour();
    const wxColour fore = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    dc.SetBackground(wxBrush(back));
    dc.Clear();
    const wxSize size = GetClientSize();
    const double centreX = size.x / 2.0, centreY = size.y / 2.0;
    // At 16 by 16 pixels dot is 2 and radius 8 - 2 - 0.5 = 5.5, so the circles stay inside the
    // window.
    const int dot = std::max(1, std::min(size.x, size.y) / 8);
    const double radius = std::min(size.x, size.y) / 2.0 - dot - 0.5;
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int i = 0; i < DOTS; ++i) {
        // The head is the text's colour; the dots behind it fade into the background.
        const int behind = (m_head - i + DOTS) % DOTS;
        // With m_head 0, dot 7 is 1 behind and weighs 0.875; dot 1 is 7 behind and weighs 0.125.
        const double weight = 1.0 - static_cast<double>(behind) / DOTS;
        const auto mix = [weight](unsigned char f, unsigned char b) {
            return static_cast<unsigned char>(std::lround(f * weight + b * (1.0 - weight)));
        };
        dc.SetBrush(wxBrush(wxColour(mix(fore.Red(), back.Red()), mix(fore.Green(), back.Green()),
                                     mix(fore.Blue(), back.Blue()))));
        // The quarter turn back puts dot 0 at the top; y grows downwards, so rising i runs
        // clockwise.
        const double angle = 2.0 * std::numbers::pi * i / DOTS - std::numbers::pi / 2.0;
        dc.DrawCircle(wxPoint(static_cast<int>(std::lround(centreX + radius * std::cos(angle))),
                              static_cast<int>(std::lround(centreY + radius * std::sin(angle)))),
                      dot);
    }
    ++m_framesDrawn;
}

}  // namespace kx
