#include "shell/web_process_watch.h"

#include <dlfcn.h>
#include <glib-object.h>
#include <wx/webview.h>

#include <memory>
#include <utility>

#include "shell/web_kit_view.h"

namespace kx {
namespace {

using EndSink = std::function<void()>;

/// The engine's reason for the end of a web process that the program asked for.
constexpr int TERMINATED_BY_API = 2;

/// "web-process-terminated" of the WebKitWebView: an end the program did not ask for.
void OnWebProcessTerminated(void* /*webView*/, int reason, gpointer data) {
    if (reason != TERMINATED_BY_API) (*static_cast<EndSink*>(data))();
}

}  // namespace

bool WatchWebProcessEnd(wxWebView& browser, std::function<void()> onEnd) {
    GObject* view = WebKitViewOf(browser);
    if (view == nullptr || g_signal_lookup("web-process-terminated", G_OBJECT_TYPE(view)) == 0) return false;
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
    GObject* view = WebKitViewOf(browser);
    if (view == nullptr) return false;
    // The engine's own call, in the library the toolkit's browser loaded (the program builds
    // without the engine's headers).
    using Terminate = void (*)(GObject*);
    const auto terminate = reinterpret_cast<Terminate>(dlsym(RTLD_DEFAULT, "webkit_web_view_terminate_web_process"));
    if (terminate == nullptr) return false;
    terminate(view);
    return true;
}

}  // namespace kx
