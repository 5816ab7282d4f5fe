// Linear look-ups in the shared lists of kinds, commands and names: the position found
// indexes the table that has the same order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

/// The 0-based index of the first of the count values equal to key; -1 when there is none
/// or count is 0 or less.
[[nodiscard]] int FindIndexInt(const std::int32_t* values, int count, std::int32_t key);

/// The 0-based index of the first of the count texts equal to key byte for byte (case
/// counts); -1 when there is none or count is 0 or less.
[[nodiscard]] int FindIndexString(const std::string* values, int count, std::string_view key);

}  // namespace kx
