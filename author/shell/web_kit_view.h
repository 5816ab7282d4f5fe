// The WebKitGTK view behind the toolkit's browser.
#pragma once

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

}  // namespace kx
