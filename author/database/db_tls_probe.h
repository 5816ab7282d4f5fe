// Whether a PostgreSQL server refuses a connection at its encryption step.
#pragma once

#include <string>

namespace kx {

/// Connects to the server of connectText (a libpq connection text, never with a password) and
/// stops as soon as the encryption stands: true when the attempt failed during the encryption
/// step (the server offers none, its certificate does not check out, or the certificates to
/// check it with are missing), false when it got past that step or failed before reaching it.
/// Gives up (false) after ten seconds.
[[nodiscard]] bool RefusedAtEncryption(const std::string& connectText);

}  // namespace kx
