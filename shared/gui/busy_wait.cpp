#include "gui/busy_wait.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <chrono>
#include <optional>

#include "gui/event_pump.h"

namespace kx {
namespace {

/// While it lives, the events the program posts to itself wait (waits may nest).
class PostedEventsHeld {
public:
    PostedEventsHeld() {
        if (wxTheApp != nullptr && s_depth++ == 0) wxTheApp->SuspendProcessingOfPendingEvents();
    }
    ~PostedEventsHeld() {
        if (wxTheApp != nullptr && --s_depth == 0) wxTheApp->ResumeProcessingOfPendingEvents();
    }
    PostedEventsHeld(const PostedEventsHeld&) = delete;
    PostedEventsHeld& operator=(const PostedEventsHeld&) = delete;

private:
    static inline int s_depth = 0;
};

/// Paints the windows until ready: the author's input is taken now, so that the held windows
/// drop it rather than find it waiting when the wait is over; the rest of what the toolkit
/// reports repaints them. The clipboard's traffic goes on too: an answer of another program to
/// a question the wait is for, and the questions of other programs to the clipboard this
/// program holds (they would wait for us otherwise). The busy cursor shows unless the wait is
/// for the author to answer in its own window.
void PaintUntil(const std::function<bool()>& ready, bool busyCursor) {
    const WaitLoop waitLoop;
    wxEventLoopBase* loop = waitLoop.Loop();
    if (loop == nullptr) {
        while (!ready()) wxMilliSleep(10);
        return;
    }
    std::optional<wxBusyCursor> busy;
    if (busyCursor) busy.emplace();
    const PostedEventsHeld posted;
    while (!ready()) {
        loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT | wxEVT_CATEGORY_CLIPBOARD);
        wxMilliSleep(10);
    }
}

}  // namespace

CommandWait::CommandWait(WaitLets lets, wxWindow* ownWindow)
    : m_lets(lets), m_bOwnWindow(ownWindow != nullptr), m_held(ownWindow) {}

void CommandWait::Until(const std::function<bool()>& ready) { Wait(ready, WaitAsks::EveryStep); }

void CommandWait::UntilWoken(const std::function<bool()>& ready) { Wait(ready, WaitAsks::WhenWoken); }

void CommandWait::Wait(const std::function<bool()>& ready, WaitAsks asks) {
    if (ready()) return;
    if (m_lets == WaitLets::Painting) {
        PaintUntil(ready, !m_bOwnWindow);
    } else {
        RunEventsUntil(ready, asks);
    }
}

void CommandWait::For(unsigned ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    Until([end] { return std::chrono::steady_clock::now() >= end; });
}

}  // namespace kx
