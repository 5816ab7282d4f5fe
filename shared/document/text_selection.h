// The split of an edit control's text at its selection.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kx {

/// Appends to out the parts of text (CP932) before, inside and after the selection from start
/// to end, where start and end count characters as the edit controls of this desktop do (one
/// position per character, a two-byte character included). Positions are brought into the
/// text and end is kept at or after start.
void SplitTextAtSelection(std::string_view text, int start, int end, std::vector<std::string>* out);

}  // namespace kx
