// The property forms of the item kinds, by the dialog id of each form.
#pragma once

class wxWindow;

namespace kx {

class CKXAuthorDoc;

/// Makes the property form of one item kind in parent for the document's current item, filled
/// and ready; null when it could not be made.
using ItemFormFactory = wxWindow* (*)(wxWindow* parent, CKXAuthorDoc& doc);

/// True for the dialog id of an item kind's form (FORM_IDD_BY_KIND).
[[nodiscard]] bool IsItemFormId(int dialogId);

/// The form of dialogId in parent. A kind whose form is not part of the program yet gets an
/// empty pane. Null for an id that is no form's, or when the form could not be made.
[[nodiscard]] wxWindow* CreateItemForm(int dialogId, wxWindow* parent, CKXAuthorDoc& doc);

}  // namespace kx
