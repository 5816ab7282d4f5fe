// Passwords kept apart from the settings file, by program, section and value name.
#pragma once

#include "profile/setting_defaults.h"

#include <optional>
#include <string>
#include <string_view>

namespace kx {

/// A store of secrets (passwords) by program, section and value name. Names and secrets are
/// CP932 in this interface and UTF-8 inside the store. A call that fails returns nullopt or
/// false and leaves a reason in LastError(), CP932 text that may be shown to the user; it never
/// holds the secret. A lookup that finds nothing is not a failure: LastError() is empty then.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    /// The stored secret, or nullopt when none is stored or the store failed.
    [[nodiscard]] std::optional<std::string> Lookup(std::string_view program, std::string_view section,
                                                    std::string_view entry);
    /// Stores secret, replacing any secret kept under the same names.
    bool Store(std::string_view program, std::string_view section, std::string_view entry,
               std::string_view secret);
    /// Removes the secret; true also when none was stored.
    bool Clear(std::string_view program, std::string_view section, std::string_view entry);
    /// Whether the store can be reached now (false with a reason in LastError()).
    [[nodiscard]] bool IsAvailable();

    /// Why the last call failed (CP932), empty when it succeeded.
    [[nodiscard]] const std::string& LastError() const { return lastError_; }

protected:
    /// The names of one secret in UTF-8.
    struct Key {
        std::string program;
        std::string section;
        std::string entry;
    };

    // The store's own operations on UTF-8 names and secrets. On failure they return false and
    // put the cause (CP932, without the secret) into why.
    virtual bool LookupUtf8(const Key& key, std::optional<std::string>& secret, std::string& why) = 0;
    virtual bool StoreUtf8(const Key& key, const std::string& secret, std::string& why) = 0;
    virtual bool ClearUtf8(const Key& key, std::string& why) = 0;
    virtual bool Probe(std::string& why) = 0;

private:
    bool Fail(const std::string& what, std::string_view why);
    std::optional<Key> MakeKey(std::string_view program, std::string_view section, std::string_view entry,
                               const std::string& what);

    std::string lastError_;
};

/// The secret of setting kept for program, or the setting's built-in default when none is
/// stored. A failing store also gives the default; its LastError() then tells why.
[[nodiscard]] std::string LookupOrDefault(SecretStore& store, std::string_view program,
                                          const SettingDefault& setting);

/// Overwrites a copy of a secret before its memory is given back, and empties it.
void WipeSecret(std::string& text);

/// Leading texts of the reasons in SecretStore::LastError(), one for each operation.
[[nodiscard]] const std::string& SecretLookupFailedText();
[[nodiscard]] const std::string& SecretStoreFailedText();
[[nodiscard]] const std::string& SecretClearFailedText();
[[nodiscard]] const std::string& SecretServiceUnavailableText();

}  // namespace kx
