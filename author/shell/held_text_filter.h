// The text boxes whose text the program keeps in code page 932: what comes into such a box by
// any road (typed, pasted, dropped, an input method's commit) is changed at the toolkit's own
// insert filter, before the toolkit puts it in, never by rewriting the box from its change
// notification (a rewrite there leaves the toolkit's insertion with a position that no longer
// exists, and a multi-line box ends the program).
#pragma once

#include <wx/string.h>

#include <functional>
#include <string>
#include <string_view>

class wxWindow;

namespace kx {

/// What an inserted text becomes in a box that keeps code page 932: the text as it reads back
/// from CP932 (UTF-8, each character without a CP932 form as '?', each one CP932 holds as another
/// character as that one, 〜 as ～), those without a form, and those held as another.
struct HeldInsertion {
    std::string utf8;
    std::u32string replaced;
    std::u32string changed;
};
[[nodiscard]] HeldInsertion HeldFormOf(std::string_view utf8);

/// The name of the item whose text a box holds, asked when the author is told (a form names
/// its tree item, a dialog its title).
using ItemNameOf = std::function<wxString()>;

/// Keeps box to what code page 932 holds: every text that comes into it is put in as
/// HeldFormOf makes it, and the author is told which characters became '?' or another
/// character, in which field
/// (field; none: the label beside the box or the group around it) and which item (itemName;
/// none: the title of the box's window), in the notice bar of the box's window. A box already
/// kept is left as it is.
/// box is a text box (wxTextCtrl) or a combo box with a text entry (wxComboBox).
void KeepHeldText(wxWindow& box, ItemNameOf itemName = {}, const wxString& field = {});
/// The same for every text box and combo box entry within window.
void KeepHeldTextInBoxesOf(wxWindow& window, const ItemNameOf& itemName = {});

/// The name of the field that box is, as the author reads it on the screen: the label on its
/// left (or above it), with the group box around it when the label alone is no name (a row
/// number); the access keys and a closing colon taken out. Empty when nothing names it.
[[nodiscard]] wxString FieldNameOf(const wxWindow& box);

/// A label's text as a name: "解説(&C)" and "リンク名(&K):" as "解説" and "リンク名".
[[nodiscard]] wxString NameOfLabel(const wxString& label);

}  // namespace kx
