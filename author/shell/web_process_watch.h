// The end of the embedded browser's web process (a crash, or the system ending it).
#pragma once

#include <functional>

class wxWebView;

namespace kx {

/// Calls onEnd (in the main loop, after the signal) whenever the web process that draws
/// browser's pages ends without being asked to: the load under way then never reports its end,
/// and the next load starts a new process. False when the browser is not WebKitGTK's, which
/// reports no such end.
bool WatchWebProcessEnd(wxWebView& browser, std::function<void()> onEnd);

/// Ends the web process that draws browser's pages (a page it never finishes keeps it at work):
/// the next load starts a new one. WatchWebProcessEnd's onEnd is not called for it. False when
/// the browser is not WebKitGTK's or its engine cannot end the process.
bool EndWebProcess(wxWebView& browser);

}  // namespace kx
