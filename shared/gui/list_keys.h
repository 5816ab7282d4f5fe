// The keys of a list whose double click adds or chooses its row.
#pragma once

#include <functional>

class wxListBox;

namespace kx {

/// What Return (or the keypad's Enter) in a list whose double click adds or chooses its row does,
/// the list itself taking it for nothing.
enum class ReturnInList {
    /// Nothing: the window's default button stays unpressed (a dialog's OK, which would end the
    /// dialog with a row the author did not choose by a key of the list's own).
    PressesNothing,
    /// Presses the window's default button, as Return in a box does (a wizard page's Next, which
    /// turns the page).
    PressesTheDefaultButton,
};

/// Calls choose at a double click on list and at Space on the row the keys stand on, never at
/// Return (or the keypad's Enter): the toolkit takes both keys as a double click on that row, so
/// that a list whose double click adds its row added it at every Return, and twice after Space.
/// Return in list then presses nothing (see KeepReturnFromTheDefaultButton), or the window's
/// default button (see PressTheDefaultButtonAtReturn), as returnKey says.
void OnRowDoubleClickedOrSpace(wxListBox& list, std::function<void()> choose,
                               ReturnInList returnKey = ReturnInList::PressesNothing);

/// Return (or the keypad's Enter) in list presses its window's default button once, as in a box,
/// and nothing else: whether or not a row is chosen (the toolkit's list pressed it only after a
/// row was, and otherwise took the key for choosing the row the keys stand on), and without the
/// double click the toolkit reports for it.
void PressTheDefaultButtonAtReturn(wxListBox& list);

/// Return (or the keypad's Enter) in list never presses its window's default button. The
/// toolkit's list takes Return as a double click on its selected row and then presses the
/// window's default button as well, so that Return in a list whose double click adds a row
/// closed the dialog as OK, and in a list whose double click chooses or opens, the default
/// button acted a second time after the row's own action (after the dialog it opened, too).
/// The list still reports Return as a double click.
void KeepReturnFromTheDefaultButton(wxListBox& list);

/// Calls act at a double click on list and at Return (or the keypad's Enter) on its selected row,
/// for a list whose row's action gives the keys to another control (the box that edits the row).
/// At Return the action comes once the key is over, the list having the keys until then: the
/// toolkit's list may press the window's default button after a Return it took as a double
/// click, and only a list that still has the keys keeps it from doing so (see
/// KeepReturnFromTheDefaultButton).
void OnRowActivated(wxListBox& list, std::function<void()> act);

}  // namespace kx
