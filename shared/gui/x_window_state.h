// What the X server holds of a window, asked of the server itself.
#pragma once

namespace kx {

/// Whether the X server shows the window of display (an Xlib Display*) now: it and its ancestors
/// mapped. A top-level window whose mapping a window manager holds back until it has placed the
/// window is not; false too for a window the server does not know.
[[nodiscard]] bool IsViewableOnServer(void* display, unsigned long window);

}  // namespace kx
