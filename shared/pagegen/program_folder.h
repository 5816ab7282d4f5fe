// The folder of the running program, where its support files (page templates) lie.
#pragma once

#include <filesystem>

namespace kx {

/// The folder that holds the running executable (also when called from a shared library);
/// an empty path when it cannot be found.
[[nodiscard]] std::filesystem::path ProgramFolder();

}  // namespace kx
