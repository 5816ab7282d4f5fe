// The order in which Tab and Shift+Tab move the keys of the main window: the tree, then the
// controls of the form of the item selected, and round again. The preview's page takes the keys
// when the author clicks into it; Tab never leads there.
#pragma once

class wxWindow;

namespace kx {

/// Puts the toolkit's order of the keys of form's pane (its splitter with the tree) and of the
/// controls in form in the order they were made, now rather than at the program's next idle
/// time: a Tab read before that (typed at once after an arrow, a click on a row or an open that
/// put the form in its pane) would be stepped by the places of the controls on the screen, which
/// a form not laid out yet does not have, and pass it by. The toolkit then steps the Tab itself,
/// after an input method that takes it (the conversion of a Japanese text).
void PutTabOrderInPlace(wxWindow& form);

}  // namespace kx
