// Flushes to the disk of chosen files held until the test lets them go, as a slow home holds
// them, so that a test can act while a write is under way.
#pragma once

#include <chrono>
#include <string>

namespace kx::testing {

/// While it lives, a flush (fdatasync) of a file whose path holds pathPart waits until LetGo()
/// or the end of the hold. Other flushes pass. One hold at a time.
class HeldFlushes {
public:
    explicit HeldFlushes(std::string pathPart);
    ~HeldFlushes();
    HeldFlushes(const HeldFlushes&) = delete;
    HeldFlushes& operator=(const HeldFlushes&) = delete;

    /// Whether a flush waits, waited for until the moment given.
    bool WaitUntilOneWaits(std::chrono::steady_clock::time_point until);
    /// Lets every flush go, those to come too.
    void LetGo();
};

}  // namespace kx::testing
