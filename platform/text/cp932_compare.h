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
/// text with each character the code page holds twice (the NEC-selected IBM extensions of rows
/// 89-92 and the IBM extensions of rows 115-119, the NEC special characters of row 13) in the one
/// form the code page's mapping gives it, as a name comes back from a system that names files in
/// Unicode; text as it is where a byte sequence is no CP932 character.
[[nodiscard]] std::string Cp932OneForm(std::string_view text);
/// True when a and b name the same characters by the code page's mapping (Cp932OneForm).
[[nodiscard]] bool SameCp932Characters(std::string_view a, std::string_view b);

}  // namespace kx
