// The WebKitGTK view behind the toolkit's browser.
#pragma once

#include <dlfcn.h>
#include <glib-object.h>
#include <wx/webview.h>

#include <string_view>

namespace kx {

/// The WebKitWebView that draws browser's pages; nullptr when the browser is not WebKitGTK's.
inline GObject* WebKitViewOf(wxWebView& browser) {
    void* view = browser.GetNativeBackend();
    if (view == nullptr || !G_IS_OBJECT(view) || std::string_view(G_OBJECT_TYPE_NAME(view)) != "WebKitWebView") {
        return nullptr;
    }
    return G_OBJECT(view);
}

/// The WebKitSettings of browser's view; nullptr when the browser is not WebKitGTK's. Found in
/// the library the toolkit's browser has loaded: none is linked here, and the call is found by
/// its name (no development files of WebKitGTK are needed).
inline GObject* WebKitSettingsOf(wxWebView& browser) {
    GObject* view = WebKitViewOf(browser);
    using GetSettings = GObject* (*)(GObject*);
    const auto getSettings = reinterpret_cast<GetSettings>(::dlsym(RTLD_DEFAULT, "webkit_web_view_get_settings"));
    return view == nullptr || getSettings == nullptr ? nullptr : getSettings(view);
}

}  // namespace kx
