// A URL box that offers the start of a Web address: a click into it while it holds nothing but
// that start (or nothing, where it offers the start) gives it the focus with the start selected
// whole, so that what the author types or pastes replaces it; a full address typed or pasted
// into the middle of the start takes the place of the whole text.
#pragma once

#include <functional>
#include <string>

class wxTextCtrl;

namespace kx {

/// Gives edit the behaviour above. offer, when given, writes the start into the empty box as
/// the box's owner wants it stored (or not) when the box gets the focus; without it the box
/// offers nothing and only a start that it already holds is selected by a click. Called after
/// the box's own handlers are bound: these bindings then come first and pass every event on.
/// They live as long as edit.
void MakeUrlStartEdit(wxTextCtrl& edit, std::function<void(const std::string&)> offer);

}  // namespace kx
