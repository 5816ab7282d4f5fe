// Program-wide utilities that need the windows: the wait that keeps them alive and the
// tooltip that names a file.
#pragma once

#include <string_view>

class wxWindow;

namespace kx {

/// Keeps the user interface alive for ms milliseconds: waiting events are handled and the idle
/// work runs, so windows repaint and timers fire, then it returns. Any handler may run meanwhile,
/// another wait included. When the program is asked to quit, it stops at once and the main loop
/// ends as asked. Before the event loop runs, it only waits.
void WaitWithMessages(unsigned ms);

/// The tooltip of tool names the file at path (its name and extension), or fallback when path
/// is empty or names no file; at most 255 bytes.
void UpdateFileToolTip(wxWindow* tool, std::string_view path, std::string_view fallback);

}  // namespace kx
