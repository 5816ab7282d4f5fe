// Waiting on the user-interface thread for work done elsewhere without freezing the windows.
#pragma once

#include <functional>

class wxWindow;

namespace kx {

/// Waits until ready() answers true, asking it again every few milliseconds. Meanwhile the
/// windows keep painting under the busy cursor, and nothing else happens: the windows are held
/// (see HeldWindows: no close, drop, key, click, menu command or timer reaches them) and the
/// events the program posted itself wait until the wait is over. Without a running event loop
/// it only waits.
///
/// ownWindow, when given, is the wait's own window (hidden until then): it is shown once the
/// other windows are held and alone takes the author's input, so that its buttons work; the
/// pointer stays as it is, as the wait is for the author.
void WaitKeepingWindowsPainted(const std::function<bool()>& ready, wxWindow* ownWindow = nullptr);

}  // namespace kx
