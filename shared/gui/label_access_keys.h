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
/// that takes the keys (a list, a box, a button): Alt with the letter then
/// goes there, as the label's letter promises. The toolkit otherwise found no target for such a
/// label and gave the keys to nothing. Labels without a control after them are left as they are.
void LinkLabelsToTheirControls(wxWindow& window);

}  // namespace kx
