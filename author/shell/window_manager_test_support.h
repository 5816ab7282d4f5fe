// A window manager for a test's virtual display.
#pragma once

#include <sys/types.h>

namespace kx::testing {

/// Runs openbox on the display of $DISPLAY for the life of the object, so that windows can be
/// maximised and minimised there; Running() tells whether it took the display.
class ScopedWindowManager {
public:
    ScopedWindowManager();
    ~ScopedWindowManager();
    ScopedWindowManager(const ScopedWindowManager&) = delete;
    ScopedWindowManager& operator=(const ScopedWindowManager&) = delete;
    [[nodiscard]] bool Running() const { return running_; }
    /// Holds the window manager still until Resume, as a window manager slowed by a loaded
    /// machine is: it answers none of the display's events meanwhile.
    void Hold();
    void Resume();

private:
    pid_t pid_ = -1;
    bool running_ = false;
};

}  // namespace kx::testing
