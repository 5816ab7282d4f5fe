// Waiting on the user-interface thread for work done elsewhere without freezing the windows.
#pragma once

#include <functional>

namespace kx {

/// Waits until ready() answers true, asking it again every few milliseconds. Meanwhile the
/// windows keep painting and the timers keep running, under the busy cursor; keys and clicks
/// wait until the wait is over. Without a running event loop it only waits.
void WaitKeepingWindowsPainted(const std::function<bool()>& ready);

}  // namespace kx
