// The desktop's secret store (Secret Service over D-Bus, through libsecret).
#pragma once

#include "secret/secret_store.h"

#include <chrono>
#include <functional>
#include <memory>

namespace kx {

/// How long one call may take before it is given up (an unlock prompt nobody answers, a service
/// that does not reply). A call that does not stop when it is cancelled is left behind a moment
/// later, so no call holds its caller for more than 5 seconds.
inline constexpr std::chrono::milliseconds kSecretServiceTimeLimit{4000};

/// Waits on the calling thread until ready() answers true, asking it again every few
/// milliseconds. A program with windows gives one that keeps them painted meanwhile; without one
/// the caller simply blocks.
using SecretCallWaiter = std::function<void(const std::function<bool()>& ready)>;

/// Secrets in the default collection of the desktop's Secret Service (the login keyring). A
/// missing session bus or service fails at once; a call that gets no answer is cancelled after
/// timeLimit. Either way the call returns false / nullopt with the reason in LastError(). Each
/// call runs on a thread of its own while the caller waits through waiter.
class SecretServiceStore final : public SecretStore {
public:
    explicit SecretServiceStore(std::chrono::milliseconds timeLimit = kSecretServiceTimeLimit,
                                SecretCallWaiter waiter = {})
        : timeLimit_(timeLimit), waiter_(std::move(waiter)) {}

protected:
    bool LookupUtf8(const Key& key, std::optional<std::string>& secret, std::string& why) override;
    bool StoreUtf8(const Key& key, const std::string& secret, std::string& why) override;
    bool ClearUtf8(const Key& key, std::string& why) override;
    bool Probe(std::string& why) override;

private:
    std::chrono::milliseconds timeLimit_;
    SecretCallWaiter waiter_;
};

/// The desktop's secret store; never null. When IsAvailable() answers false, a caller may show
/// LastError() and keep the passwords of this session in a MemorySecretStore instead.
/// waiter (see SecretCallWaiter) serves every call of the store.
[[nodiscard]] std::unique_ptr<SecretStore> OpenSecretStore(SecretCallWaiter waiter = {});

}  // namespace kx
