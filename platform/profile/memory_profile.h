// A profile kept in memory.
#pragma once

#include "profile/profile.h"

#include <map>
#include <string>
#include <utility>

namespace kx {

/// Settings held in memory only, for tests and for runs that must not touch the user's settings.
class MemoryProfile final : public Profile {
public:
    bool HasValue(std::string_view section, std::string_view entry) const override {
        return values_.contains(Key(section, entry));
    }
    int GetInt(std::string_view section, std::string_view entry, int defaultValue) const override {
        const auto it = values_.find(Key(section, entry));
        if (it == values_.end()) return defaultValue;
        try {
            // Leading blanks are skipped and text after the digits is ignored, so "12px" gives 12;
            // "px", an empty text and a number beyond int, such as "99999999999", throw and give
            // defaultValue.
            return std::stoi(it->second);
        } catch (...) {
            return defaultValue;
        }
    }
    std::string GetString(std::string_view section, std::string_view entry,
                          std::string_view defaultValue) const override {
        const auto it = values_.find(Key(section, entry));
        return it == values_.end() ? std::string(defaultValue) : it->second;
    }
    bool WriteInt(std::string_view section, std::string_view entry, int value) override {
        // Kept as decimal text, so GetString reads 42 as "42" and a later WriteString to the same
        // entry replaces it.
        values_[Key(section, entry)] = std::to_string(value);
        return true;
    }
    bool WriteString(std::string_view section, std::string_view entry, std::string_view value) override {
        values_[Key(section, entry)] = std::string(value);
        return true;
    }

private:
    using KeyType = std::pair<std::string, std::string>;
    // Copies both names, so the map does not depend on the callers' views; as a pair, ("ab", "c")
    // and ("a", "bc") stay two entries.
    static KeyType Key(std::string_view section, std::string_view entry) {
        return {std::string(section), std::string(entry)};
    }
    std::map<KeyType, std::string> values_;
};

}  // namespace kx
