// The keys of a list whose double click adds or chooses its row.
#pragma once

#include <functional>

class wxListBox;

namespace kx {

/// Calls choose at a double click on list and at Space on the row the keys stand on, never at
/// Return (or the keypad's Enter): the toolkit takes both keys as a double click on that row, so
/// that a list whose double click adds its row added it at every Return, and twice after Space.
void OnRowDoubleClickedOrSpace(wxListBox& list, std::function<void()> choose);

}  // namespace kx
