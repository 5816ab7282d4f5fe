// The keys the menus show beside the commands that the tree and the main window take by their
// own key handling.
#pragma once

class wxMenuItem;

namespace kx {

/// Shows beside item the key that reaches its command without a menu accelerator: Ctrl+Z,
/// Ctrl+Y, Ctrl+C, Ctrl+V and Delete, which the tree takes while it has the focus, and Ctrl+Tab,
/// which the main window takes from every control. The key is only shown: as a menu
/// accelerator it would also act from the form's controls (Delete in a check box would delete
/// the item, Ctrl+Z in a text box undo the tree), and GTK cannot carry a Tab accelerator. Items
/// of other commands are left as they are; false when item's key cannot be shown.
bool ShowOwnKeyOfCommand(wxMenuItem& item);

}  // namespace kx
