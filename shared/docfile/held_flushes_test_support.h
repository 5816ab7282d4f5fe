// Flushes to the disk of chosen files held until the test lets them go, as a slow home holds
// them, so that a test can act while a write is under way (or look at what a cut there leaves).
#pragma once

#include <chrono>
#include <string>

namespace kx::testing {

/// While it lives, a flush (fdatasync) of a file whose path holds pathPart waits until it is
/// let go (LetOneGo, LetOneFail) or all are (LetGo, or the end of the hold). Other flushes pass.
/// One hold at a time.
class HeldFlushes {
public:
    explicit HeldFlushes(std::string pathPart);
    ~HeldFlushes();
    HeldFlushes(const HeldFlushes&) = delete;
    HeldFlushes& operator=(const HeldFlushes&) = delete;

    /// Whether a flush waits that was not let go, waited for until the moment given.
    bool WaitUntilOneWaits(std::chrono::steady_clock::time_point until);
    /// Lets the flush that came first of those waiting go on; the ones after it wait.
    void LetOneGo();
    /// Lets that flush fail with the system error given (ENOSPC: a home that is full).
    void LetOneFail(int error);
    /// Lets every flush go, those to come too.
    void LetGo();
};

}  // namespace kx::testing
