// The program's settings store: integers and strings by section and value name.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kx {

/// Settings of one program by section and value name (names and string values in CP932).
/// Reads never fail: a missing value gives the caller's default.
class Profile {
public:
    virtual ~Profile() = default;

    [[nodiscard]] virtual bool HasValue(std::string_view section, std::string_view entry) const = 0;
    [[nodiscard]] virtual int GetInt(std::string_view section, std::string_view entry, int defaultValue) const = 0;
    [[nodiscard]] virtual std::string GetString(std::string_view section, std::string_view entry,
                                                std::string_view defaultValue) const = 0;
    /// Both writers return false when the value could not be stored.
    virtual bool WriteInt(std::string_view section, std::string_view entry, int value) = 0;
    virtual bool WriteString(std::string_view section, std::string_view entry, std::string_view value) = 0;

    /// The integer value, or defaultValue written back and returned when the value is missing.
    int GetIntWritingDefault(std::string_view section, std::string_view entry, int defaultValue);
};

/// The profile of `program` kept in $XDG_CONFIG_HOME/TAVRIN/<program>.ini (~/.config when the
/// variable is unset); the folder is created on the first write.
[[nodiscard]] std::unique_ptr<Profile> OpenUserProfile(std::string_view program);
/// The file OpenUserProfile uses.
[[nodiscard]] std::string UserProfilePath(std::string_view program);

}  // namespace kx
