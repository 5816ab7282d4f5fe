#include "shell/shell_utilities_wx.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/window.h>

#include <chrono>
#include <thread>

#include "document/kx_author_app.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {

void WaitWithMessages(unsigned ms) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop == nullptr || wxTheApp == nullptr) {
        std::this_thread::sleep_until(end);
        return;
    }
    for (;;) {
        // Events queued for later (posted messages) are handled first, as a message pump
        // would, rather than only when the toolkit next reports idle time.
        wxTheApp->ProcessPendingEvents();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) return;
        // Waits for the next event at most until the end; -1 means the loop is to end.
        if (loop->DispatchTimeout(static_cast<unsigned long>(left.count())) < 0) return;
        while (loop->Pending()) {
            if (!loop->Dispatch()) return;
        }
        // The idle work, as long as it asks for more (bounded, so a handler that always asks
        // for more cannot hold the wait past its end).
        for (int round = 0; round < 100 && wxTheApp->ProcessIdle(); ++round) {
            if (Clock::now() >= end) return;
        }
    }
}

void UpdateFileToolTip(wxWindow* tool, std::string_view path, std::string_view fallback) {
    if (tool == nullptr) return;
    tool->SetToolTip(ToWx(CutCp932(CKXAuthorApp::GetExistingFileName(path, fallback), 255)));
}

}  // namespace kx
