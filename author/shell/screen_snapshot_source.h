// Where the whole screen is read from for a capture: the X server or the desktop's screenshot
// portal, chosen by the display the program's windows are shown on.
#pragma once

namespace kx {

/// How reading the screen ended.
enum class ScreenReading {
    Read,       ///< the picture came
    Cancelled,  ///< the author declined the desktop's question; nothing is to be said
    Failed,     ///< no picture: the capture fails with its message
};

/// The ways the screen can be read.
enum class ScreenSource {
    XServer,  ///< the X server's root window with the windows on it
    Portal,   ///< the desktop's screenshot portal on the session bus
};

/// The display the program's windows are shown on.
struct ScreenEnvironment {
    bool x11 = false;       ///< an X display (not a Wayland one)
    bool xwayland = false;  ///< that X server is a Wayland desktop's server for X programs
};

/// The X server when the windows are on an X display that holds the whole desktop; the portal
/// otherwise: on a Wayland display, and on a Wayland desktop's X server, whose root window holds
/// only the X programs' windows and none of the others.
[[nodiscard]] ScreenSource ChooseScreenSource(const ScreenEnvironment& environment);

}  // namespace kx
