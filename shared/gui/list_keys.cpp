#include "gui/list_keys.h"

#include <wx/event.h>
#include <wx/listbox.h>

#include <utility>

#include "gui/gtk_calls.h"

namespace kx {

void OnRowDoubleClickedOrSpace(wxListBox& list, std::function<void()> choose) {
    list.Bind(wxEVT_LISTBOX_DCLICK, [choose = std::move(choose)](wxCommandEvent&) {
        if (!ToolkitEventIsEnterKey()) choose();
    });
}

}  // namespace kx
