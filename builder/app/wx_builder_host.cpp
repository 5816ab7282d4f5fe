/*
 * Carries out the core's requests to the user with wx dialogs, the status bar and the cursor, and
 * passes private messages to the main window's target. Progress comes in two forms that share one
 * window and one hold on the other windows: a caller-driven task, which steps it and may be
 * cancelled, and RunLongStep, which puts the work on a second thread and waits here without a
 * Cancel button. Both open through ShowProgress and must close through EndProgress.
 */
#include "wx_builder_host.h"

#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

#include "builder_dialogs.h"
#include "builder_texts.h"
#include "gui/busy_wait.h"
#include "gui/program_dialogs.h"
#include "gui/wait_window_look.h"
#include "kxsb_constants.h"
#include "private_message_target.h"

namespace kx::sb {

WxBuilderHost::WxBuilderHost(BuilderDialogs& dialogs) : m_dialogs(&dialogs) {}

WxBuilderHost::~WxBuilderHost() = default;

void WxBuilderHost::ShowMessage(std::string_view text, BuilderIcon icon) {
    long style = wxOK;
    if (icon == BuilderIcon::Warning) style |= wxICON_WARNING;
    if (icon == BuilderIcon::Information) style |= wxICON_INFORMATION;
    wxMessageDialog box(m_frame, ToWxText(text), BuilderTitle(), style);
    box.ShowModal();
}

SaveChangesAnswer WxBuilderHost::AskSaveChanges(std::string_view title) {
    wxMessageDialog box(m_frame, ToWxText(title) + Wx(u8" への変更を保存しますか?"), BuilderTitle(),
                        wxYES_NO | wxCANCEL | wxICON_WARNING);
    switch (box.ShowModal()) {
    case wxID_YES: return SaveChangesAnswer::Yes;
    case wxID_NO: return SaveChangesAnswer::No;
    // Closing the box without choosing Yes or No also counts as Cancel.
    default: return SaveChangesAnswer::Cancel;
    }
}

std::optional<std::string> WxBuilderHost::AskSavePackagePath() {
    return m_dialogs->ChooseSavePackage(m_frame, "KXSB.zip");
}

std::intptr_t WxBuilderHost::SendToFrame(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    return m_target != nullptr ? m_target->OnPrivateMessage(message, wParam, lParam) : 0;
}

void WxBuilderHost::SetStatusText(std::string_view text) {
    if (m_frame != nullptr && m_frame->GetStatusBar() != nullptr) {
        m_frame->SetStatusText(ToWxText(text), 0);
        // Repaints the bar at once, since a caller busy with a long operation may not get back to
        // the event loop for a while.
        m_frame->GetStatusBar()->Update();
    }
}

void WxBuilderHost::SetWaitCursor(bool on) {
    if (on) {
        // wx counts nested calls, so the normal cursor returns only with the last matching end.
        // The wxIsBusy test below makes an unmatched "off" do nothing.
        wxBeginBusyCursor();
    } else if (wxIsBusy()) {
        wxEndBusyCursor();
    }
}

ReplaceAnswer WxBuilderHost::AskReplaceFile(std::string_view target, std::string_view source) {
    std::string text = MSG_KXSB_REPLACE_FILE;
    text.replace(text.find("%s"), 2, target);
    text.replace(text.find("%s"), 2, source);
    // While a progress window is up the other windows are held, so the question belongs to that
    // window.
    wxWindow* parent = m_progress != nullptr ? static_cast<wxWindow*>(m_progress.get()) : m_frame;
    wxMessageDialog box(parent, ToWxText(text), BuilderTitle(), wxYES_NO | wxCANCEL | wxICON_QUESTION);
    box.SetYesNoCancelLabels(Wx(u8"置き換える(&Y)"), Wx(u8"置き換えない(&N)"), Wx(u8"コピーを中止"));
    switch (box.ShowModal()) {
    case wxID_YES: return ReplaceAnswer::Yes;
    case wxID_NO: return ReplaceAnswer::No;
    default: return ReplaceAnswer::Cancel;
    }
}

void WxBuilderHost::ShowProgress(std::string_view caption, int count, bool cancellable) {
    m_progressCaption = ToWxText(caption);
    // The range is at least 1, so a task of 0 steps still gets a valid progress bar.
    m_progress = std::make_unique<wxProgressDialog>(
        BuilderTitle(), m_progressCaption, std::max(count, 1), m_frame,
        wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_SMOOTH | (cancellable ? wxPD_CAN_ABORT : 0));
    // It shows as it is made, without ShowModal: it moves where the program's dialogs open.
    CProgramDialogs::PlaceOnMainWindow(*m_progress);
    LookAsWaitWindow(*m_progress);
    m_held.emplace(m_progress.get());
}

void WxBuilderHost::BeginProgress(std::string_view caption, int count) { ShowProgress(caption, count, true); }

void WxBuilderHost::RunLongStep(std::string_view caption,
                                const std::function<void(const std::function<void(double)>& report)>& step) {
    constexpr int STEPS = 1000;
    ShowProgress(caption, STEPS, false);
    // Written by the worker and read by the waiting thread, hence atomic. The plain failure
    // pointer needs no such guard because it is read only after join.
    std::atomic<int> reached{0};
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    // The step runs beside the user-interface thread, which waits in the progress window: the
    // windows repaint, and what the user does to the others is dropped (a close too).
    std::thread worker([&] {
        try {
            // Shares outside 0 to 1 are clamped before scaling: 0.25 gives 250, 1.7 gives 1000.
            // Only the number is stored here; the window is updated by the waiting thread.
            step([&reached](double share) { reached = static_cast<int>(std::clamp(share, 0.0, 1.0) * STEPS); });
        } catch (...) {
            // An exception leaving a thread function would end the program, so it is kept and
            // rethrown on the calling thread.
            failure = std::current_exception();
        }
        // Set last and on both paths, so a failed step ends the wait too.
        done = true;
    });
    try {
        // Declared inside the try block so that it is gone before EndProgress destroys the window
        // it was given.
        CommandWait wait(WaitLets::Painting, m_progress.get());
        int shown = 0;
        wait.Until([&] {
            if (done) return true;
            // The window is touched only when the number has moved, however often the wait asks.
            if (const int now = reached; now != shown && m_progress != nullptr) {
                shown = now;
                m_progress->Update(std::min(now, STEPS - 1));  // the full bar would end the window
            }
            return false;
        });
    } catch (...) {
        // The step uses what lives here: it is waited for before the failure goes on (a thread
        // left running would end the program), and the progress window goes too.
        worker.join();
        EndProgress();
        throw;
    }
    worker.join();
    EndProgress();
    // Rethrown after the progress window has gone and the others are released, so the caller can
    // report the failure in the usual way.
    if (failure) std::rethrow_exception(failure);
}

bool WxBuilderHost::StepProgress(int done, std::string_view text) {
    // Without a progress window nobody can have cancelled, so the task goes on.
    if (m_progress == nullptr) return true;
    // The caption stays; the file under way shows below it.
    return m_progress->Update(std::min(done, m_progress->GetRange()), m_progressCaption + "\n" + ToWxText(text));
}

void WxBuilderHost::EndProgress() {
    // The hold was given the progress window's pointer, so it is released first. With no progress
    // shown, both resets do nothing.
    m_held.reset();
    m_progress.reset();
}

}  // namespace kx::sb
