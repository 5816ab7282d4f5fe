// Built-in defaults of settings that must not live as constants the program reads directly.
#pragma once

namespace kx {

/// One setting's section, value name and built-in default (ASCII).
struct SettingDefault {
    const char* section;
    const char* entry;
    const char* value;
};

/// Password of the P2P management database connection. It is a setting: the program reads it
/// from the secret store and falls back to this default there, never from a constant.
inline constexpr SettingDefault kP2pPasswordDefault{"P2P", "Password", "ZELQ4N"};

}  // namespace kx
