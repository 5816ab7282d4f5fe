#include "gui/main_window_show.h"

#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "gui/gtk_calls.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace kx {
namespace {

#ifdef GDK_WINDOWING_X11
/// How long a window manager that says it tells its frame's extents has to tell them. It
/// answers at once on an idle desktop; the bound only keeps the window from staying hidden
/// under one that never answers.
constexpr unsigned kFrameExtentsBoundMs = 5000;

/// The extents of the frame the window manager puts around window, as it has published them on
/// the window; false where it has not (yet).
bool PublishedFrameExtents(GdkWindow* window, wxTopLevelWindow::DecorSize& extents) {
    if (window == nullptr || !GDK_IS_X11_WINDOW(window)) return false;
    const std::vector<long> values = DisplayWindowProperty(gdk_window_get_display(window), GDK_WINDOW_XID(window),
                                                           "_NET_FRAME_EXTENTS", "CARDINAL", 4);
    const bool read = values.size() == 4;
    if (read) {
        // The display counts device pixels, the toolkit logical ones.
        const int scale = std::max(1, gdk_window_get_scale_factor(window));
        extents.left = static_cast<int>(values[0]) / scale;
        extents.right = static_cast<int>(values[1]) / scale;
        extents.top = static_cast<int>(values[2]) / scale;
        extents.bottom = static_cast<int>(values[3]) / scale;
    }
    return read;
}

/// No answer within the bound: the window is shown as the toolkit shows it at its own bound,
/// with the extents published by then, if any.
gboolean ShowWithoutAnAnswer(void* data) {
    auto* window = static_cast<wxTopLevelWindow*>(data);
    window->m_netFrameExtentsTimerId = 0;
    wxTopLevelWindow::DecorSize extents = window->m_decorSize;
    PublishedFrameExtents(gtk_widget_get_window(window->m_widget), extents);
    window->GTKUpdateDecorSize(extents);
    return G_SOURCE_REMOVE;
}
#endif

/// How long a window that has come on the display has to stand at its size and place: the
/// toolkit and the window manager take a moment or two on a loaded desktop; a window manager
/// that gives windows sizes of its own (a tiling one) never puts it there, and the program goes
/// on with it as it stands.
constexpr unsigned kPlacedBoundMs = 1500;

/// How long the wait lasts at most from the showing: the frame's extents waited for (on an X
/// display), then the placing.
#ifdef GDK_WINDOWING_X11
constexpr unsigned kShownBoundMs = kFrameExtentsBoundMs + kPlacedBoundMs;
#else
constexpr unsigned kShownBoundMs = kPlacedBoundMs;
#endif

/// A source that marks passed once its time is up, removed with the wait it wakes.
class WakeAfter {
public:
    explicit WakeAfter(unsigned milliseconds)
        : m_source(g_timeout_add(milliseconds, +[](gpointer passed) -> gboolean {
              *static_cast<bool*>(passed) = true;
              return G_SOURCE_REMOVE;
          }, &m_passed)) {}
    ~WakeAfter() {
        if (!m_passed) g_source_remove(m_source);
    }
    WakeAfter(const WakeAfter&) = delete;
    WakeAfter& operator=(const WakeAfter&) = delete;
    [[nodiscard]] bool Passed() const { return m_passed; }

private:
    bool m_passed = false;
    guint m_source;
};

/// Whether the window stands on the screen at size (the size it was shown at, its frame
/// included) and has laid itself out at it, or the window manager keeps it maximised, full-screen
/// or minimised. Asked of the display: the toolkit takes the window for shown as soon as it asks
/// for it, before the window manager has placed it, and the frame the window manager sized
/// stands on the screen before the toolkit has read that its window inside grew with it.
bool StandsAtItsSize(wxTopLevelWindow& window, const wxSize& size) {
    if (window.IsIconized()) return true;
    if (!ToolkitWindowMappedOnDisplay(window.m_widget) || !ToolkitWindowLaidOutAtShownSize(window.m_widget)) {
        return false;
    }
    if (window.IsMaximized() || window.IsFullScreen()) return true;
    int x = 0, y = 0, width = 0, height = 0;
    const wxTopLevelWindow::DecorSize& frame = window.m_decorSize;
    const wxSize inside(size.x - frame.left - frame.right, size.y - frame.top - frame.bottom);
    return ToolkitWindowFrameOnScreen(window.m_widget, x, y, width, height) && wxSize(width, height) == size &&
           ToolkitWindowOnScreen(window.m_widget, x, y, width, height) && wxSize(width, height) == inside;
}

}  // namespace

void ShowMainWindowAtItsSize(wxTopLevelWindow& window) {
    window.Show();
#ifdef GDK_WINDOWING_X11
    // The toolkit's own bound is the source in this slot: the handler of the answer and the
    // window's end remove whatever source stands there, so a longer bound put in its place is
    // removed the same way.
    if (window.m_netFrameExtentsTimerId != 0) {
        g_source_remove(window.m_netFrameExtentsTimerId);
        window.m_netFrameExtentsTimerId = g_timeout_add(kFrameExtentsBoundMs, ShowWithoutAnAnswer, &window);
    }
#endif
}

void WaitUntilMainWindowStandsInItsPlace(wxTopLevelWindow& window, const std::function<bool()>& placed) {
    const wxSize size = window.GetSize();
    // The toolkit maps the window at the size of its contents first and gives it its own size
    // only afterwards, and a window manager may put it elsewhere before it is moved back: a
    // window put over it in between (a question at the start) would be centred on that strip,
    // half off the screen, or on a corner, and the window would then grow or move under it. The
    // window's own events run until it stands at its size and place; the sources at the bounds
    // wake the wait should nothing else come.
    const WakeAfter shownBound(kShownBoundMs);
    std::optional<WakeAfter> placedBound;
    // An end asked for meanwhile (a signal, the session's end) may take the window.
    const wxWeakRef<wxTopLevelWindow> shown(&window);
    while (shown && !shownBound.Passed() && !(placedBound && placedBound->Passed())) {
        if (StandsAtItsSize(window, size) && (!placed || placed())) break;
        if (!placedBound && ToolkitWindowMappedOnDisplay(window.m_widget)) placedBound.emplace(kPlacedBoundMs);
        g_main_context_iteration(nullptr, TRUE);
    }
}

}  // namespace kx
