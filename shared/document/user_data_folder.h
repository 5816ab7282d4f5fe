// The user's data folder, where the program keeps what belongs to the user and not to a
// material (templates, recovery copies).
#pragma once

#include <string>

namespace kx {

/// $XDG_DATA_HOME when it names an absolute path, else ~/.local/share, as CP932 path text.
[[nodiscard]] std::string UserDataFolder();

}  // namespace kx
