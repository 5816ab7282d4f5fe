#include "gui/end_on_signal.h"

#include <wx/app.h>
#include <wx/evtloop.h>

#include <glib-unix.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
// Xlib's macros (None, Success, ...) stay in this file.
#include <X11/Xlib.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "gui/command_wait.h"
#include "gui/gtk_calls.h"

namespace kx {
namespace {

/// How long the last steps may take once the bound has passed: they write to the error output
/// and remove files, and a peer that takes neither (a full pipe that nobody reads, a share that
/// hangs) must not keep the process running.
constexpr std::chrono::seconds kLastStepsBound{2};

/// Ends the process with status after limit, whatever runs then.
void EndAfter(std::chrono::milliseconds limit, int status) {
    std::thread([limit, status] {
        std::this_thread::sleep_for(limit);
        std::_Exit(status);
    }).detach();
}

}  // namespace

/// The signals' own main context and the thread that runs it.
struct EndOnSignal::Watch {
    Steps steps;
    std::chrono::milliseconds bound;
    std::atomic<bool> ending{false};
    GMainContext* context = g_main_context_new();
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    GSource* term = nullptr;
    GSource* hangUp = nullptr;
    GSource* interrupt = nullptr;
    /// The end asked of the user-interface thread, once a signal came.
    GSource* end = nullptr;
    std::thread thread;
    /// The display's connection, watched from a thread of its own; and what wakes that thread
    /// when the watch goes.
    int display = -1;
    int wake = -1;
    std::thread displayThread;

    ~Watch() {
        // An end not run yet runs nothing once the watch is gone (the signal's thread has ended).
        if (end != nullptr) {
            if (g_source_is_destroyed(end) == FALSE) g_source_destroy(end);
            g_source_unref(end);
        }
        for (GSource* source : {term, hangUp, interrupt}) {
            if (source == nullptr) continue;
            g_source_destroy(source);
            g_source_unref(source);
        }
        g_main_loop_unref(loop);
        g_main_context_unref(context);
    }

    /// On the signals' thread: the first signal asks the user-interface thread to end the
    /// program and starts the bound.
    static gboolean OnSignal(gpointer data) {
        auto* watch = static_cast<Watch*>(data);
        if (watch->ending.exchange(true)) return G_SOURCE_CONTINUE;
        // Attached to the default context in so many words: invoking there could run the end
        // on this thread when the user-interface thread does not hold the context this moment.
        GSource* end = g_idle_source_new();
        g_source_set_priority(end, G_PRIORITY_HIGH);
        g_source_set_callback(end, &Watch::OnUserInterfaceThread, watch, nullptr);
        g_source_attach(end, g_main_context_default());
        watch->end = end;  // its reference kept until the watch goes
        watch->StartBound();
        return G_SOURCE_CONTINUE;
    }

    /// On the user-interface thread, from whichever loop runs now.
    static gboolean OnUserInterfaceThread(gpointer data) {
        const Steps& steps = static_cast<Watch*>(data)->steps;
        if (steps.tell) steps.tell();
        if (InsideALoop()) {
            if (steps.endNow) steps.endNow();
            std::fflush(nullptr);
            std::_Exit(0);
        }
        if (steps.close) steps.close();
        if (wxTheApp != nullptr) wxTheApp->WakeUpIdle();  // the closed window goes in the idle time
        return G_SOURCE_REMOVE;
    }

    /// Starts the end's bound on the signals' thread.
    void StartBound() {
        GSource* timeout = g_timeout_source_new(static_cast<guint>(bound.count()));
        g_source_set_callback(timeout, &Watch::OnBoundPassed, this, nullptr);
        g_source_attach(timeout, context);
        g_source_unref(timeout);
    }

    /// On the display's thread: waits until the display's connection is gone (its server ended,
    /// or a log-out ended it) or the watch goes. The user-interface thread finds the display gone
    /// only when it reads it next, which a step that holds it (a save that waits for a slow
    /// folder) puts off for as long as the step takes: the end's bound starts here then, and
    /// what needs no window is kept when it passes, as after a signal.
    void WatchDisplay() {
        pollfd watched[2] = {{display, POLLRDHUP, 0}, {wake, POLLIN, 0}};
        for (;;) {
            if (::poll(watched, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (watched[1].revents != 0 || (watched[0].revents & POLLNVAL) != 0) return;
            if ((watched[0].revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) break;
        }
        // An end under way (a signal's, or the user-interface thread's own) keeps its bound.
        if (!ending.exchange(true)) StartBound();
    }

    /// On the signals' thread, when the program has not ended within the bound.
    static gboolean OnBoundPassed(gpointer data) {
        const Steps& steps = static_cast<Watch*>(data)->steps;
        EndAfter(kLastStepsBound, 1);
        if (steps.lastResort) steps.lastResort();
        std::fflush(nullptr);
        std::_Exit(1);
    }

    /// The watch whose displayLost runs when the display goes (the latest made).
    static inline std::atomic<Watch*> displayWatch{nullptr};

    /// Xlib's call when the connection to the display broke, on the thread that found it; it
    /// must not return.
    static int OnDisplayLost(Display*) {
        Watch* watch = displayWatch.load();
        if (watch != nullptr) {
            // A signal's end under way keeps its own bound; otherwise this end takes the same.
            if (!watch->ending.exchange(true)) EndAfter(watch->bound + kLastStepsBound, 1);
            // Also after a signal: its end may not have kept the material yet (the display can
            // go first at a log-out).
            if (watch->steps.displayLost) watch->steps.displayLost();
        }
        std::fflush(nullptr);
        std::_Exit(1);
    }
};

EndOnSignal::EndOnSignal(Steps steps, std::chrono::milliseconds bound) : m_watch(std::make_unique<Watch>()) {
    m_watch->steps = std::move(steps);
    m_watch->bound = bound;
    m_watch->term = g_unix_signal_source_new(SIGTERM);
    m_watch->hangUp = g_unix_signal_source_new(SIGHUP);
    m_watch->interrupt = g_unix_signal_source_new(SIGINT);
    for (GSource* source : {m_watch->term, m_watch->hangUp, m_watch->interrupt}) {
        g_source_set_callback(source, &Watch::OnSignal, m_watch.get(), nullptr);
        g_source_attach(source, m_watch->context);
    }
    Watch* watch = m_watch.get();
    // In the toolkit's place, which ends the process keeping nothing.
    Watch::displayWatch.store(watch);
    XSetIOErrorHandler(&Watch::OnDisplayLost);
    m_watch->thread = std::thread([watch] {
        g_main_context_push_thread_default(watch->context);
        g_main_loop_run(watch->loop);
        g_main_context_pop_thread_default(watch->context);
    });
    if (auto* display = static_cast<Display*>(ToolkitXDisplay()); display != nullptr) {
        m_watch->display = ConnectionNumber(display);
        m_watch->wake = ::eventfd(0, EFD_CLOEXEC);
        if (m_watch->wake >= 0) m_watch->displayThread = std::thread([watch] { watch->WatchDisplay(); });
    }
}

EndOnSignal::~EndOnSignal() {
    Watch* self = m_watch.get();
    Watch::displayWatch.compare_exchange_strong(self, nullptr);
    if (m_watch->displayThread.joinable()) {
        const std::uint64_t one = 1;
        static_cast<void>(::write(m_watch->wake, &one, sizeof one));
        m_watch->displayThread.join();
    }
    if (m_watch->wake >= 0) ::close(m_watch->wake);
    // The loop may not run yet: quitting it from an idle source of its own context ends it
    // either way.
    GSource* quit = g_idle_source_new();
    g_source_set_callback(
        quit,
        [](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        },
        m_watch->loop, nullptr);
    g_source_attach(quit, m_watch->context);
    g_source_unref(quit);
    m_watch->thread.join();
}

bool EndOnSignal::InsideALoop() {
    const wxEventLoopBase* active = wxEventLoopBase::GetActive();
    return active == nullptr || !active->IsMain() || HeldWindows::AnyHeld();
}

}  // namespace kx
