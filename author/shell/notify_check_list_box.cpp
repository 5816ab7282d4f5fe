/*
 * Left clicks and key presses share one handler, which queues a command for the parent and then
 * hands the event on to the list.
 */
#include "shell/notify_check_list_box.h"

#include "document/kx_message_ids.h"
#include "shell/kx_message_event.h"

namespace kx {

CNotifyCheckListBox::CNotifyCheckListBox(wxWindow* parent, wxWindowID id, long style)
    : wxCheckListBox(parent, id, wxDefaultPosition, wxDefaultSize, 0, nullptr, style) {
    Bind(wxEVT_LEFT_DOWN, &CNotifyCheckListBox::NotifyParent, this);
    Bind(wxEVT_KEY_DOWN, &CNotifyCheckListBox::NotifyParent, this);
}

void CNotifyCheckListBox::NotifyParent(wxEvent& event) {
    if (wxWindow* parent = GetParent()) PostKXMessage(*parent->GetEventHandler(), WM_COMMAND, ID_CHECKLIST_CHANGED, 0);
    // Without the skip the handler would consume the click or key, and the list could not toggle
    // its check.
    event.Skip();
}

}  // namespace kx
