#include "gui/main_window_show.h"

#include <wx/toplevel.h>

#include <algorithm>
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

}  // namespace kx
