#include "shell/web_view_painting.h"

#include <glib-object.h>
#include <wx/webview.h>

#include <cstdlib>

#include "shell/web_kit_view.h"

namespace kx {

bool PaintWithoutAcceleration(wxWebView& browser) {
    GObject* settings = WebKitSettingsOf(browser);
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

bool DrawLocalPicturesAsStyled(wxWebView& browser) {
    GObject* settings = WebKitSettingsOf(browser);
    if (settings == nullptr ||
        g_object_class_find_property(G_OBJECT_GET_CLASS(settings), "allow-file-access-from-file-urls") == nullptr) {
        return false;
    }
    g_object_set(settings, "allow-file-access-from-file-urls", TRUE, nullptr);
    gboolean now = FALSE;
    g_object_get(settings, "allow-file-access-from-file-urls", &now, nullptr);
    return now != FALSE;
}

void StartBrowsersWithoutAcceleration() {
    // Read by the browser library when it makes its first view, and by the web processes it
    // starts, which inherit the environment.
    ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
}

}  // namespace kx
