// The tree's cloze command: the cloze wizard, then one question per blank at the selected item.
#include <wx/utils.h>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "questions/cloze_builder.h"
#include "questions/cloze_wizard_dlg.h"
#include "shell/left_view.h"

namespace kx {

void CLeftView::OnClozeWizard(wxCommandEvent&) {
    const ItemPosition selected = FindNode(GetCurrentTreeItem(true));
    if (!selected.IsNode()) return;
    {
        CClozeWizardDlg wizard(*m_pApp, nullptr);
        if (wizard.ShowModal() == wxID_CANCEL) return;
    }
    ItemPosition last;
    {
        wxBusyCursor wait;
        if (InsertClozeQuestions(*m_pDoc, selected, &last) != 0) return;
    }
    if (RebuildTree(false, false, -1) != 0) return;
    // The Root or a Unit stays selected; after a Question the last new question is.
    const ItemPosition target = selected->Kind == ITEM_QUESTION && last.IsNode() ? last : selected;
    SelectItem(wxTreeItemId(target->TreeItem));
    Expand(wxTreeItemId(selected->TreeItem));
    ItemNode expanded = *selected;
    expanded.Expanded = 1;
    m_pDoc->SetItemNode(selected, expanded);
    UpdatePreviewKeepingModified();
}

}  // namespace kx
