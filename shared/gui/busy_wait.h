// Waiting on the user-interface thread for work done elsewhere without freezing the windows.
#pragma once

#include <functional>

namespace kx {

/// Waits until ready() answers true, asking it again every few milliseconds. Meanwhile the
/// windows keep painting under the busy cursor, and nothing else happens: the windows are held
/// (see HeldWindows: no close, drop, key, click, menu command or timer reaches them) and the
/// events the program posted itself wait until the wait is over. Without a running event loop
/// it only waits.
void WaitKeepingWindowsPainted(const std::function<bool()>& ready);

}  // namespace kx
