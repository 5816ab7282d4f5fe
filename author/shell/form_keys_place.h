// Where the keys are in a property form, kept while the form is made again for the same item.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <optional>
#include <vector>

class wxClassInfo;
class wxWindow;

namespace kx {

/// The control of a form that has its window's keys (also while a dialog over the window has
/// them), found again in a form made anew in the same way: its place among the form's controls,
/// its kind and id (its name for a control with a made-up id), the caret and selection of a text
/// box, and how far the form is scrolled.
struct FormKeysPlace {
    /// The indexes of the control and its parents among their siblings, from the form down.
    std::vector<std::size_t> path;
    /// The control's class.
    const wxClassInfo* kind = nullptr;
    /// The control's id, and its name (the one that tells it when the id was made up for it).
    int id = 0;
    wxString name;
    /// The selection of a text box (from == to: the caret alone); -1 for other controls.
    long from = -1;
    long to = -1;
    int scrollX = 0;
    int scrollY = 0;
};

/// The place of the control in form that has the keys of form's window; none when the keys are
/// elsewhere.
[[nodiscard]] std::optional<FormKeysPlace> KeysPlaceIn(wxWindow& form);

/// Gives the keys to the control at place in form, with its caret and selection and the form's
/// scrolling, without bringing the window forward; false when form has no such control (another
/// control in its place, a form made with other controls) or it takes no keys now.
bool PutKeysAt(wxWindow& form, const FormKeysPlace& place);

}  // namespace kx
