// A secret store kept in memory.
#pragma once

#include "secret/secret_store.h"

#include <map>
#include <string>
#include <tuple>

namespace kx {

/// Secrets held in memory for the life of the object: for tests, and for a session in which
/// the desktop's Secret Service cannot be reached. SetFailure makes every call fail with the
/// given reason, as an unreachable service would.
class MemorySecretStore final : public SecretStore {
public:
    /// why (CP932) is given as the reason of every later call; an empty text ends the failure.
    void SetFailure(std::string why) { failure_ = std::move(why); }

protected:
    bool LookupUtf8(const Key& key, std::optional<std::string>& secret, std::string& why) override {
        if (Failing(why)) return false;
        const auto it = secrets_.find(Index(key));
        if (it != secrets_.end()) secret = it->second;
        return true;
    }
    bool StoreUtf8(const Key& key, const std::string& secret, std::string& why) override {
        if (Failing(why)) return false;
        secrets_[Index(key)] = secret;
        return true;
    }
    bool ClearUtf8(const Key& key, std::string& why) override {
        if (Failing(why)) return false;
        secrets_.erase(Index(key));
        return true;
    }
    bool Probe(std::string& why) override { return !Failing(why); }

private:
    using IndexType = std::tuple<std::string, std::string, std::string>;
    static IndexType Index(const Key& key) { return {key.program, key.section, key.entry}; }
    bool Failing(std::string& why) const {
        why = failure_;
        return !failure_.empty();
    }

    std::map<IndexType, std::string> secrets_;
    std::string failure_;
};

}  // namespace kx
