// The desktop asked to hold a log-out while the author has changed material.
#pragma once

#include <memory>
#include <string>

namespace kx {

/// Asks the desktop over the session bus to hold a log-out (and to ask the author) while
/// Hold() is in force: through the desktop portal's Inhibit where a portal is on the bus (every
/// desktop with portals: GNOME, KDE Plasma, and the others that run xdg-desktop-portal), else
/// through GNOME's session manager (GNOME, Cinnamon, MATE and others that serve its interface).
/// Release() ends it (the portal's request closed, the session manager's cookie given back).
/// Every call is asynchronous on the default main context, so a desktop that answers late or
/// never freezes nothing: the bus may start a desktop service that is installed but not running,
/// a way that does not answer within its bound gives way to the next one meanwhile, and an
/// answer that comes late is taken if nothing holds the log-out yet, else given back at once.
/// A way whose call is still under way is not asked again (its answer serves the new hold), and
/// no call stays under way longer than its own bound.
/// Where no desktop holds a log-out, nothing is held and nothing is told (the recovery copy
/// written at the end keeps the work); the next Hold() asks again.
class LogoutHold {
public:
    /// appId: the program's name as the session manager shows it.
    explicit LogoutHold(std::string appId);
    ~LogoutHold();
    LogoutHold(const LogoutHold&) = delete;
    LogoutHold& operator=(const LogoutHold&) = delete;

    /// Holds the log-out for reason (UTF-8: the material's name), from now until Release().
    /// Holding while held changes nothing.
    void Hold(const std::string& reason);
    void Release();

    struct State;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace kx
