// The folder where a program keeps what only its own user may see while it runs (locks,
// sockets), instead of the shared temporary folder where another user could take the names.
#pragma once

#include <filesystem>

namespace kx {

/// $XDG_RUNTIME_DIR when it is set and private (a folder of this user that no one else may
/// enter, not a link); otherwise the folder "program" in the user's cache folder
/// ($XDG_CACHE_HOME, else ~/.cache), made private when missing. Empty when neither can be had.
[[nodiscard]] std::filesystem::path PrivateRuntimeFolder(const char* program);

}  // namespace kx
