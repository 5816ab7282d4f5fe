/*
 * Picks the X server only for an X display without Xwayland.
 */
#include "shell/screen_snapshot_source.h"

namespace kx {

ScreenSource ChooseScreenSource(const ScreenEnvironment& environment) {
    return environment.x11 && !environment.xwayland ? ScreenSource::XServer : ScreenSource::Portal;
}

}  // namespace kx
