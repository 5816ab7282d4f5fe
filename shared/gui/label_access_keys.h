// The access keys of the labels in a dialog: Alt with a label's letter takes the keys to the
// control the label names.
#pragma once

class wxString;
class wxWindow;

namespace kx {

/// The access key of a label ("ファイル(&F)" -> 'F'), upper case; 0 for none ("&&" is a plain '&').
[[nodiscard]] int AccessKeyOf(const wxString& label);

/// Gives every label inside window that shows an access key ("正解(&A)") the control it names, the
/// one laid out after it (beside it in its row, below it in its column or in a grid's column)
/// that takes the keys (a list, a box, a button); the label on a group box's frame names the
/// first control in the box that takes the keys when the letter is pressed. Alt with the letter
/// then goes there, as the label's letter promises. The toolkit otherwise found no target for
/// such a label and gave the keys to nothing (or, for a group box, pressed the dialog's default
/// button). A button, check box or radio button that shows the letter of a label shown beside
/// it gives the letter to the label's control (the toolkit took turns between them); a push
/// button that shows the letter of a check box or radio button shown beside it (a wizard's
/// "< 戻る(&B)" and its page's "選択(&B)") gives the letter to that choice, which takes the keys
/// and is chosen; alone it takes its letter as usual. Labels without a control after them are
/// left as they are.
void LinkLabelsToTheirControls(wxWindow& window);

/// Whether label, as LinkLabelsToTheirControls linked it, names controls that are shown but all
/// disabled now: its letter then only beeps, as the control takes no keys.
[[nodiscard]] bool NamesOnlyDisabledControls(const wxWindow& label);

}  // namespace kx
