// Copying the program's support files beside an output page.
#pragma once

#include <string_view>

namespace kx {

class CStagedOutput;

/// Copies the file source over target (CP932 path texts) without asking, through a new file
/// beside the target that is renamed over it, so a failed copy leaves an existing target as it
/// was. False when the copy failed (a missing source included).
/// With staged, a save into a local folder of target's: the copy is written under a name of
/// the save's own, to take its name with the page's other files.
[[nodiscard]] bool CopySupportFile(std::string_view source, std::string_view target,
                                   CStagedOutput* staged = nullptr);

}  // namespace kx
