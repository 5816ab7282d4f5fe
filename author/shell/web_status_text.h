// The status texts that a page sets (window.status): the preview reports clicks on items with
// them and a page can close the About box so. WebKitGTK does not report them itself.
#pragma once

#include <wx/string.h>

#include <functional>

class wxWebView;

namespace kx {

/// Every status text that a page of browser sets from now on goes to onText, on the main loop.
/// False when the browser cannot forward page messages. The browser takes no other page
/// messages.
bool ForwardStatusTexts(wxWebView& browser, std::function<void(const wxString&)> onText);

}  // namespace kx
