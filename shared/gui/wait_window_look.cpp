#include "gui/wait_window_look.h"

#include <wx/toplevel.h>

#include "gui/gtk_calls.h"

namespace kx {

void LookAsWaitWindow(wxTopLevelWindow& window) {
    // GDK_WINDOW_TYPE_HINT_MENU.
    constexpr int kMenuTypeHint = 2;
    using SetTypeHint = void (*)(void*, int);
    const auto setTypeHint = ToolkitFunction<SetTypeHint>("gtk_window_set_type_hint");
    void* handle = window.GetHandle();
    if (setTypeHint == nullptr || handle == nullptr) return;
    // The window manager reads the type when it takes the window on: a shown window is taken
    // on anew.
    const bool shown = window.IsShown();
    if (shown) window.Hide();
    setTypeHint(handle, kMenuTypeHint);
    if (shown) window.Show();
}

}  // namespace kx
