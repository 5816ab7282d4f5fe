#include "shell/web_status_text.h"

#include <wx/webview.h>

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

}  // namespace

bool ForwardStatusTexts(wxWebView& browser, std::function<void(const wxString&)> onText) {
    if (!browser.AddScriptMessageHandler(STATUS_HANDLER)) return false;
    if (!browser.AddUserScript(STATUS_SCRIPT, wxWEBVIEW_INJECT_AT_DOCUMENT_START)) return false;
    browser.Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED, [onText = std::move(onText)](wxWebViewEvent& event) {
        // The only handler of the browser (wxGTK 3.2 does not name it in the event).
        onText(event.GetString());
    });
    return true;
}

}  // namespace kx
