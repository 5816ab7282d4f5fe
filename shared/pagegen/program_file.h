// The support files of the program named in pages: the page writer's view of the program folder.
#pragma once

#include <string>
#include <string_view>

namespace kx {

class CKXAuthorApp;

/// The path text of the support file name in the program's folder: the application's program
/// folder, else the folder of the running executable.
[[nodiscard]] std::string ProgramFilePath(const CKXAuthorApp& app, std::string_view name);

}  // namespace kx
