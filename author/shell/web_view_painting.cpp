#include "shell/web_view_painting.h"

#include <wx/webview.h>

#include <cstdlib>

#include "shell/web_kit_view.h"

namespace kx {

bool PaintWithoutAcceleration(wxWebView& browser) {
    WebKitWebView* view = WebKitViewOf(browser);
    WebKitSettings* settings = view != nullptr ? webkit_web_view_get_settings(view) : nullptr;
    if (settings == nullptr) return false;
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    return webkit_settings_get_hardware_acceleration_policy(settings) == WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;
}

void StartBrowsersWithoutAcceleration() {
    // Read by the browser library when it makes its first view, and by the web processes it
    // starts, which inherit the environment.
    ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
}

}  // namespace kx
