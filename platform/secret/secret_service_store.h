// The desktop's secret store (Secret Service over D-Bus, through libsecret).
#pragma once

#include "secret/secret_store.h"

#include <chrono>
#include <functional>
#include <memory>

namespace kx {

/// How long a call may wait for the service's reply before it is given up (a service that does not
/// answer). A call that does not stop when it is cancelled is left behind a moment later, so no
/// service that stays silent holds its caller for more than 5 seconds. The time the desktop asks
/// its user for the keyring's password (the service's prompt) does not count: a prompt is the
/// service's answer, and the call waits for it as long as the user takes.
inline constexpr std::chrono::milliseconds kSecretServiceTimeLimit{4000};

/// Waits on the calling thread until ready() answers true, asking it again every few
/// milliseconds. A program with windows gives one that keeps them painted meanwhile; without one
/// the caller simply blocks.
using SecretCallWaiter = std::function<void(const std::function<bool()>& ready)>;

/// Waits on the calling thread while the desktop asks its user for the keyring's password (to
/// unlock the keyring, or to make a new one), until promptOver() answers true. Answers false when
/// the user gave up waiting: the prompt is then dismissed and the call fails. A program with
/// windows gives one that says what the wait is for and offers a Cancel; without one the caller
/// waits for the prompt's end.
using SecretPromptWaiter = std::function<bool(const std::function<bool()>& promptOver)>;

/// Secrets in the default collection of the desktop's Secret Service (the login keyring). A
/// missing session bus or service fails at once; a call that gets no answer is cancelled after
/// timeLimit. Either way the call returns false / nullopt with the reason in LastError(). Each
/// call runs on a thread of its own while the caller waits through waiter, and through
/// promptWaiter while the service's prompt is up (the time limit starts again after it).
class SecretServiceStore final : public SecretStore {
public:
    explicit SecretServiceStore(std::chrono::milliseconds timeLimit = kSecretServiceTimeLimit,
                                SecretCallWaiter waiter = {}, SecretPromptWaiter promptWaiter = {})
        : timeLimit_(timeLimit), waiter_(std::move(waiter)), promptWaiter_(std::move(promptWaiter)) {}

protected:
    bool LookupUtf8(const Key& key, std::optional<std::string>& secret, std::string& why) override;
    bool StoreUtf8(const Key& key, const std::string& secret, std::string& why) override;
    bool ClearUtf8(const Key& key, std::string& why) override;
    bool Probe(std::string& why) override;

private:
    std::chrono::milliseconds timeLimit_;
    SecretCallWaiter waiter_;
    SecretPromptWaiter promptWaiter_;
};

/// Withdraws every prompt of the service that a call of this process has up now (the Prompt's
/// Dismiss), each answered within a second or left: for a program that ends while the desktop
/// asks its user for the keyring's password. Safe from any thread; nothing when none is up.
void DismissSecretPrompts();

/// The desktop's secret store; never null. When IsAvailable() answers false, a caller may show
/// LastError() and keep the passwords of this session in a MemorySecretStore instead.
/// waiter and promptWaiter (see SecretCallWaiter, SecretPromptWaiter) serve every call of the store.
[[nodiscard]] std::unique_ptr<SecretStore> OpenSecretStore(SecretCallWaiter waiter = {},
                                                          SecretPromptWaiter promptWaiter = {});

}  // namespace kx
