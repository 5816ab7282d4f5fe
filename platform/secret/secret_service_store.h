// The desktop's secret store (Secret Service over D-Bus, through libsecret).
#pragma once

#include "secret/secret_store.h"

#include <chrono>
#include <memory>

namespace kx {

/// How long one call may take before it is given up (an unlock prompt nobody answers, a service
/// that does not reply).
inline constexpr std::chrono::milliseconds kSecretServiceTimeLimit{30000};

/// Secrets in the default collection of the desktop's Secret Service (the login keyring). A
/// missing session bus or service fails at once; a call that gets no answer is cancelled after
/// timeLimit. Either way the call returns false / nullopt with the reason in LastError().
class SecretServiceStore final : public SecretStore {
public:
    explicit SecretServiceStore(std::chrono::milliseconds timeLimit = kSecretServiceTimeLimit)
        : timeLimit_(timeLimit) {}

protected:
    bool LookupUtf8(const Key& key, std::optional<std::string>& secret, std::string& why) override;
    bool StoreUtf8(const Key& key, const std::string& secret, std::string& why) override;
    bool ClearUtf8(const Key& key, std::string& why) override;
    bool Probe(std::string& why) override;

private:
    std::chrono::milliseconds timeLimit_;
};

/// The desktop's secret store; never null. When IsAvailable() answers false, a caller may show
/// LastError() and keep the passwords of this session in a MemorySecretStore instead.
[[nodiscard]] std::unique_ptr<SecretStore> OpenSecretStore();

}  // namespace kx
