#include "gui/busy_wait.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/thread.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <optional>

#include "gui/command_wait.h"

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

}  // namespace

void WaitKeepingWindowsPainted(const std::function<bool()>& ready, wxWindow* ownWindow) {
    if (ready()) return;
    wxEventLoopBase* loop = wxThread::IsMain() ? wxEventLoopBase::GetActive() : nullptr;
    if (loop == nullptr) {
        while (!ready()) wxMilliSleep(10);
        return;
    }
    std::optional<wxBusyCursor> busy;
    if (ownWindow == nullptr) busy.emplace();
    const HeldWindows held;
    const PostedEventsHeld posted;
    if (ownWindow != nullptr) ownWindow->Show();
    while (!ready()) {
        // The author's input is taken now, so that the held windows drop it rather than find it
        // waiting when the wait is over; the rest of what the toolkit reports repaints them.
        loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
        wxMilliSleep(10);
    }
}

}  // namespace kx
