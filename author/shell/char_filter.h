// The characters that the digit and decimal edits take as they are typed.
#pragma once

#include <string_view>

namespace kx {

/// The characters of a whole number.
inline constexpr std::string_view DIGIT_CHARS = "1234567890";
/// The characters of a decimal number (any number of points).
inline constexpr std::string_view DECIMAL_CHARS = "1234567890.";

/// How a filtering edit treats one typed character.
enum class CharFilterResult { Pass, Refuse };

/// A character typed with Ctrl held and backspace pass; any other character passes when it is
/// one of allowed, and is refused (with a beep) otherwise, control characters included.
[[nodiscard]] CharFilterResult FilterTypedChar(char32_t ch, bool ctrlDown, std::string_view allowed);

}  // namespace kx
