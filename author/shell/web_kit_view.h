// The WebKitGTK view behind the toolkit's browser.
#pragma once

#include <glib-object.h>
#include <webkit2/webkit2.h>
#include <wx/webview.h>

namespace kx {

/// The WebKitWebView that draws browser's pages; nullptr when the browser is not WebKitGTK's.
inline WebKitWebView* WebKitViewOf(wxWebView& browser) {
    void* view = browser.GetNativeBackend();
    if (view == nullptr || !G_IS_OBJECT(view) || !WEBKIT_IS_WEB_VIEW(view)) return nullptr;
    return WEBKIT_WEB_VIEW(view);
}

}  // namespace kx
