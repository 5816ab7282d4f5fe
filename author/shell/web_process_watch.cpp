#include "shell/web_process_watch.h"

#include <glib-object.h>
#include <wx/webview.h>

#include <memory>
#include <utility>

#include "shell/web_kit_view.h"

namespace kx {
namespace {

using EndSink = std::function<void()>;

/// "web-process-terminated" of the WebKitWebView: an end the program did not ask for.
void OnWebProcessTerminated(WebKitWebView* /*webView*/, WebKitWebProcessTerminationReason reason, gpointer data) {
    if (reason != WEBKIT_WEB_PROCESS_TERMINATED_BY_API) (*static_cast<EndSink*>(data))();
}

}  // namespace

bool WatchWebProcessEnd(wxWebView& browser, std::function<void()> onEnd) {
    WebKitWebView* view = WebKitViewOf(browser);
    if (view == nullptr) return false;
    auto sink = std::make_unique<EndSink>(std::move(onEnd));
    // The sink lives as long as the connection, that is as long as the browser.
    const gulong id = g_signal_connect_data(
        view, "web-process-terminated", G_CALLBACK(OnWebProcessTerminated), sink.get(),
        [](gpointer data, GClosure*) { delete static_cast<EndSink*>(data); }, GConnectFlags{});
    if (id == 0) return false;
    static_cast<void>(sink.release());
    return true;
}

bool EndWebProcess(wxWebView& browser) {
    WebKitWebView* view = WebKitViewOf(browser);
    if (view == nullptr) return false;
    webkit_web_view_terminate_web_process(view);
    return true;
}

}  // namespace kx
