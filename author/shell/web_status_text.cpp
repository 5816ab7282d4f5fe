#include "shell/web_status_text.h"

#include <glib-object.h>
#include <jsc/jsc.h>
#include <wx/webview.h>

#include <memory>
#include <string>

#include "shell/web_kit_view.h"

namespace kx {
namespace {

/// The name under which pages post their status texts.
constexpr const char* STATUS_HANDLER = "kxaStatusText";

/// Runs in every page before its own scripts: window.status keeps the text and posts it.
constexpr const char* STATUS_SCRIPT = R"JS((function () {
  var text = '';
  try {
    Object.defineProperty(window, 'status', {
      configurable: true,
      get: function () { return text; },
      set: function (value) {
        text = String(value);
        window.webkit.messageHandlers.kxaStatusText.postMessage(text);
      }
    });
  } catch (e) {}
})();)JS";

using TextSink = std::function<void(const wxString&)>;

/// "script-message-received::kxaStatusText" of the browser's user content manager.
void OnStatusMessage(WebKitUserContentManager* /*manager*/, WebKitJavascriptResult* result, gpointer data) {
    char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
    const wxString value = wxString::FromUTF8(text != nullptr ? text : "");
    g_free(text);
    (*static_cast<TextSink*>(data))(value);
}

/// Registers the handler with WebKit itself, without running a script: the toolkit's
/// AddScriptMessageHandler also runs a script in the page at once and waits for its answer, that
/// is for the browser's web process to start, seconds before the main window can show. False
/// when this browser is not WebKitGTK's.
bool RegisterWithWebKit(wxWebView& browser, TextSink onText) {
    WebKitWebView* view = WebKitViewOf(browser);
    if (view == nullptr) return false;
    WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
    if (manager == nullptr) return false;
    auto sink = std::make_unique<TextSink>(std::move(onText));
    const std::string signal = std::string("script-message-received::") + STATUS_HANDLER;
    // The sink lives as long as the connection, that is as long as the browser.
    const gulong id = g_signal_connect_data(
        manager, signal.c_str(), G_CALLBACK(OnStatusMessage), sink.get(),
        [](gpointer data, GClosure*) { delete static_cast<TextSink*>(data); }, GConnectFlags{});
    if (id == 0) return false;
    static_cast<void>(sink.release());
    if (webkit_user_content_manager_register_script_message_handler(manager, STATUS_HANDLER) == FALSE) {
        g_signal_handler_disconnect(manager, id);
        return false;
    }
    return true;
}

}  // namespace

bool ForwardStatusTexts(wxWebView& browser, std::function<void(const wxString&)> onText) {
    if (!RegisterWithWebKit(browser, onText)) {
        // Another browser engine: the toolkit's own registration, which waits for the page.
        if (!browser.AddScriptMessageHandler(STATUS_HANDLER)) return false;
        browser.Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED, [onText = std::move(onText)](wxWebViewEvent& event) {
            // The only handler of the browser (wxGTK 3.2 does not name it in the event).
            onText(event.GetString());
        });
    }
    return browser.AddUserScript(STATUS_SCRIPT, wxWEBVIEW_INJECT_AT_DOCUMENT_START);
}

}  // namespace kx
