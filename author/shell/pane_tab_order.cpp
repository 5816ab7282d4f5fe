#include "shell/pane_tab_order.h"

#include <wx/window.h>

namespace kx {
namespace {

/// The toolkit's focus chains of window and the containers in it, as the toolkit puts them at
/// its next idle time.
void SetTabOrderNow(wxWindow& window) {
    window.OnInternalIdle();
    for (wxWindow* child : window.GetChildren()) {
        if (!child->IsTopLevel()) SetTabOrderNow(*child);
    }
}

}  // namespace

void PutTabOrderInPlace(wxWindow& form) {
    if (wxWindow* pane = form.GetParent()) pane->OnInternalIdle();
    SetTabOrderNow(form);
}

}  // namespace kx
