#include "gui/busy_wait.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/thread.h>
#include <wx/utils.h>

namespace kx {

void WaitKeepingWindowsPainted(const std::function<bool()>& ready) {
    if (ready()) return;
    wxEventLoopBase* loop = wxThread::IsMain() ? wxEventLoopBase::GetActive() : nullptr;
    wxBusyCursor busy;
    while (!ready()) {
        // Paints and timers only: input is kept for later, so nothing starts over this wait.
        if (loop != nullptr) loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_TIMER);
        wxMilliSleep(10);
    }
}

}  // namespace kx
