// What the GUI tests of the report windows do with them: read the lines, press a button,
// double-click a line, and see which tree item is selected.
#pragma once

#include <wx/listbox.h>

#include <string>
#include <vector>

#include "shell/left_view.h"
#include "shell/wx_text.h"

namespace kx::testing {

/// The lines of a report list, in CP932.
inline std::vector<std::string> ListLines(const wxListBox& list) {
    std::vector<std::string> lines;
    for (unsigned i = 0; i < list.GetCount(); ++i) lines.push_back(FromWx(list.GetString(i)));
    return lines;
}

/// The tree position of the selected item; -1 when none.
inline int SelectedIndex(CLeftView& tree) {
    int index = -1;
    static_cast<void>(tree.FindNode(tree.GetSelection(), &index));
    return index;
}

/// Presses button as a click does.
inline void Click(wxWindow& button) {
    wxCommandEvent event(wxEVT_BUTTON, button.GetId());
    event.SetEventObject(&button);
    button.GetEventHandler()->ProcessEvent(event);
}

/// Selects line of list and double-clicks it.
inline void DoubleClickLine(wxListBox& list, int line) {
    list.SetSelection(line);
    wxCommandEvent event(wxEVT_LISTBOX_DCLICK, list.GetId());
    event.SetEventObject(&list);
    event.SetInt(line);
    list.GetEventHandler()->ProcessEvent(event);
}

}  // namespace kx::testing
