// The order in which Tab and Shift+Tab move the keys of the main window: the tree, then the
// controls of the form of the item selected, and round again. The preview's page takes the keys
// when the author clicks into it; Tab never leads there.
#pragma once

class wxWindow;

namespace kx {

/// Moves the keys one step along the main window's order for a Tab (backward: Shift+Tab) typed
/// while tree or form has them: from the tree to the form's first control (its last), within the
/// form by the form's own order, and from the form's last control (its first) back to the tree.
/// The order is the one the form's controls were made in, whether or not the form has been laid
/// out yet, so that a Tab typed the moment a form replaces another lands in it. False when the
/// key is not one to step with: the keys are elsewhere (the preview's page moves them itself) or
/// in a control that takes Tab as text.
bool StepKeysAmongPanes(wxWindow& tree, wxWindow& form, bool backward);

}  // namespace kx
