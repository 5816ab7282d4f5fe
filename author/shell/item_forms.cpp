/*
 * Turns a form's dialog id into its item kind, which is the id's position in FORM_IDD_BY_KIND, and
 * builds the form with that kind's factory.
 */
#include "shell/item_forms.h"

#include <wx/panel.h>

#include <algorithm>
#include <iterator>

#include "constants/kx_constants.h"
#include "forms/item_form_factories.h"

namespace kx {
namespace {

// The first match counts; -1 means the id is not in the table, since 0 is a valid kind here.
int KindOfForm(int dialogId) {
    const auto* found = std::find(std::begin(FORM_IDD_BY_KIND), std::end(FORM_IDD_BY_KIND), dialogId);
    return found == std::end(FORM_IDD_BY_KIND) ? -1 : static_cast<int>(found - std::begin(FORM_IDD_BY_KIND));
}

}  // namespace

bool IsItemFormId(int dialogId) { return KindOfForm(dialogId) >= 0; }

wxWindow* CreateItemForm(int dialogId, wxWindow* parent, CKXAuthorDoc& doc) {
    const int kind = KindOfForm(dialogId);
    if (kind < 0) return nullptr;
    // A kind whose form is not built yet shows an empty pane.
    if (const ItemFormFactory factory = ItemFormFactoryOf(kind)) return factory(parent, doc);
    // The parent window owns the pane and deletes it.
    auto* empty = new wxPanel(parent, dialogId);
    empty->SetBackgroundColour(parent->GetBackgroundColour());
    return empty;
}

}  // namespace kx
