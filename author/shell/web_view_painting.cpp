#include "shell/web_view_painting.h"

#include <dlfcn.h>
#include <glib-object.h>
#include <wx/webview.h>

#include <cstdlib>

#include "shell/web_kit_view.h"

namespace kx {

bool PaintWithoutAcceleration(wxWebView& browser) {
    GObject* view = WebKitViewOf(browser);
    // From the library the toolkit's browser has loaded: none is linked here, and the setting is
    // found by its name (no development files of WebKitGTK are needed).
    using GetSettings = GObject* (*)(GObject*);
    const auto getSettings = reinterpret_cast<GetSettings>(::dlsym(RTLD_DEFAULT, "webkit_web_view_get_settings"));
    if (view == nullptr || getSettings == nullptr) return false;
    GObject* settings = getSettings(view);
    if (settings == nullptr) return false;
    GParamSpec* policy = g_object_class_find_property(G_OBJECT_GET_CLASS(settings), "hardware-acceleration-policy");
    if (policy == nullptr || !G_IS_PARAM_SPEC_ENUM(policy)) return false;
    const GEnumValue* never = g_enum_get_value_by_nick(G_PARAM_SPEC_ENUM(policy)->enum_class, "never");
    if (never == nullptr) return false;
    g_object_set(settings, "hardware-acceleration-policy", never->value, nullptr);
    int now = -1;
    g_object_get(settings, "hardware-acceleration-policy", &now, nullptr);
    return now == never->value;
}

void StartBrowsersWithoutAcceleration() {
    // Read by the browser library when it makes its first view, and by the web processes it
    // starts, which inherit the environment.
    ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
}

}  // namespace kx
