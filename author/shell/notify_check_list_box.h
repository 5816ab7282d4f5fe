// A check list box that tells its parent whenever a check may have changed.
#pragma once

#include <wx/checklst.h>

namespace kx {

/// Posts ID_CHECKLIST_CHANGED (WM_COMMAND 167) to its parent on every click and key, before the
/// list handles it; since the command is posted, the parent reads the checks after the list
/// has toggled one. Posted whether a check changed or not.
class CNotifyCheckListBox : public wxCheckListBox {
public:
    CNotifyCheckListBox(wxWindow* parent, wxWindowID id, long style = 0);

private:
    void NotifyParent(wxEvent& event);
};

}  // namespace kx
