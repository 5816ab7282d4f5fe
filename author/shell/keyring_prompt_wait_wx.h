// The wait while the desktop asks the author for the keyring's password.
#pragma once

#include <functional>

namespace kx {

/// The name of the wait's own window (for tests to find it among the top-level windows).
inline constexpr const char* KEYRING_PROMPT_WAIT_WINDOW = "keyringPromptWait";

/// Waits while the desktop's keyring shows its prompt (to unlock the keyring, or to make a new
/// one) until promptOver() answers true, for as long as the author takes. The program's other
/// windows are held meanwhile; a small window of the wait's own says what the desktop asks for and
/// offers Cancel, which gives up waiting (the prompt is then dismissed). False when the author
/// cancelled. Serves the secret store as its SecretPromptWaiter.
bool WaitForKeyringPrompt(const std::function<bool()>& promptOver);

}  // namespace kx
