/*
 * Queries a window's map state from the X server; a null display or failed query counts as not
 * viewable.
 */
#include "gui/x_window_state.h"

#include <X11/Xlib.h>

namespace kx {

bool IsViewableOnServer(void* display, unsigned long window) {
    XWindowAttributes attributes{};
    return display != nullptr &&
           XGetWindowAttributes(static_cast<Display*>(display), window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

}  // namespace kx
