// Comparison of code page 932 texts as the multibyte run-time library compares them.
#pragma once

#include <string>
#include <string_view>

namespace kx {

/// True when a equals b with ASCII letters compared without regard to case; a two-byte
/// character (lead and trail byte) must match exactly, so its trail byte is never taken for a
/// letter.
[[nodiscard]] bool EqualIgnoringCaseCp932(std::string_view a, std::string_view b);
/// text with its single-byte ASCII letters lowered; two-byte characters are kept as they are.
[[nodiscard]] std::string LowerAsciiCp932(std::string_view text);

}  // namespace kx
