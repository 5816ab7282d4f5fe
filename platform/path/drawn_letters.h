// Letters drawn at random for names of a program's own (a save's temporary file, a file that waits
// under another name before it takes its own).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kx {

/// count characters drawn at random from letters, from the system's source each time: two
/// programs, even two started from one, never follow one sequence.
[[nodiscard]] std::string DrawnLetters(std::size_t count, std::string_view letters);

}  // namespace kx
