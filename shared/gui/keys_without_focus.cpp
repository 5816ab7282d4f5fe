#include "gui/keys_without_focus.h"

#include <wx/toplevel.h>

#include "gui/gtk_calls.h"

namespace kx {
namespace {

constexpr int KEY_PRESS = 8;    // GDK_KEY_PRESS
constexpr int KEY_RELEASE = 9;  // GDK_KEY_RELEASE

/// The toolkit's first look at an event of the top-level window data (its "event" signal),
/// before the window's key handling gives a key to the focused control.
int OnEvent(void* toplevel, void* event, void* data) {
    using FocusOf = void* (*)(void*);
    using Deliver = int (*)(void*, void*);
    static const auto focusOf = ToolkitFunction<FocusOf>("gtk_window_get_focus");
    static const auto deliver = ToolkitFunction<Deliver>("gtk_widget_event");
    const int type = *static_cast<const int*>(event);
    auto& window = *static_cast<wxTopLevelWindow*>(data);
    if ((type != KEY_PRESS && type != KEY_RELEASE) || focusOf == nullptr || deliver == nullptr ||
        focusOf(toplevel) != nullptr || window.m_wxwindow == nullptr) {
        return 0;
    }
    // The window's client area takes the key as it takes the keys its controls leave: a key
    // that the window does not take goes on to the menus' keys.
    return deliver(window.m_wxwindow, event);
}

}  // namespace

void PassKeysWithoutFocusToWindow(wxTopLevelWindow& window) {
    ConnectToolkitSignal(window.GetHandle(), "event", &OnEvent, &window);
}

}  // namespace kx
