// The tree's commands that move the selected item among its siblings and raise or lower a
// unit. Each is one transaction: an undo snapshot, the change, a rebuild, a selection and the
// modified flag; a move that cannot be made beeps.
#include <wx/utils.h>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/tree_edit_rules.h"
#include "text/cp932.h"

namespace kx {

// One handler serves both directions: the command id ID_EDIT_MOVE_DOWN means down, and any other
// id bound here means up.
void CLeftView::OnMove(wxCommandEvent& event) {
    const bool down = event.GetId() == ID_EDIT_MOVE_DOWN;
    if ((down ? m_pApp->m_bCanMoveDown : m_pApp->m_bCanMoveUp) == 0) {
        wxBell();
        return;
    }
    const ItemPosition node = FindNode(GetCurrentTreeItem(true));
    if (!node.IsNode()) return;
    // The snapshot has to come before MoveAmongSiblings, which changes the document itself; after
    // it, undo would keep the order already changed.
    m_pDoc->PushUndo(false);
    if (!MoveAmongSiblings(*m_pDoc, node, down)) {
        wxBell();
        return;
    }
    if (RebuildTree(false, false, -1) != 0) return;
    // TreeItem is read through node only now, after the rebuild, so the selection uses the id the
    // item carries at this point.
    SelectItem(wxTreeItemId(node->TreeItem));
    m_pDoc->SetModifiedFlag(true);
}

void CLeftView::OnLevelUp(wxCommandEvent&) {
    if (m_pApp->m_bCanRaiseLevel == 0) {
        wxBell();
        return;
    }
    DocumentHost& host = m_pApp->Host();
    const ItemPosition node = FindNode(GetCurrentTreeItem(true));
    if (!node.IsNode()) return;
    // A unit at Level 2 or deeper is moved out by ChangeLevel, with no question; at Level 1 it
    // goes on to the question below.
    if (node->Level > 1) {
        m_pDoc->PushUndo(false);
        ChangeLevel(true);
        return;
    }

    // A unit directly under the material is dissolved into it.
    const std::string question =
        ITEM_KIND_NAMES[ITEM_UNIT] + " [" + node->Name.str() +
        Cp932Literal(u8"] を削除してもよろしいですか?\n\n"
                     u8"①このインデントに従属するインデント及び問題項目は、同じ位置で階層が一つ上がります。\n"
                     u8"②このインデント直下のプロパティ項目は、教材直下のプロパティ項目の下へ移動します。");
    if (host.AskDefaultNo(question, MessageIcon::Question) != AskAnswer::Yes) return;
    // Taken only after a Yes, so any other answer leaves both the document and the undo history as
    // they were.
    m_pDoc->PushUndo(false);
    ItemPosition promoted;
    m_pDoc->PromoteSubtree(node, promoted);
    if (RebuildTree(false, false, -1) != 0) return;
    m_pDoc->UpdateOutput("", true, false, false, false, false);
    // When PromoteSubtree hands back no item, the last item of the document is selected instead;
    // the second check covers a document left with none.
    if (!promoted.IsNode()) promoted = ItemPosition::Last(m_pDoc->m_items);
    if (promoted.IsNode()) SelectItem(wxTreeItemId(promoted->TreeItem));
}

void CLeftView::OnLevelDown(wxCommandEvent&) {
    if (m_pApp->m_bCanLowerLevel == 0) {
        wxBell();
        return;
    }
    m_pDoc->PushUndo(false);
    ChangeLevel(false);
}

// Takes no snapshot itself, so a caller must call PushUndo first. Returns 0 when the move or the
// rebuild fails, and 1 otherwise, even when there is no selection or no target unit; both callers
// here ignore it.
int CLeftView::ChangeLevel(bool up) {
    const ItemPosition node = FindNode(GetCurrentTreeItem(true));
    if (!node.IsNode()) return 1;
    ItemPosition target;
    if (up) {
        m_pDoc->FindParentUnit(node, target);
    } else {
        m_pDoc->FindSiblingUnit(node, target);
    }
    if (!target.IsNode()) return 1;
    const int index = m_pDoc->MoveOrCopySubtree(node, target, false, 0, up ? 0 : 1, nullptr);
    if (index < 0 || RebuildTree(false, false, -1) != 0) return 0;
    m_pDoc->SetModifiedFlag(true);
    // The moved unit is found again by the index MoveOrCopySubtree returned, not through node,
    // which was looked up before the move.
    const wxTreeItemId item = TreeItemFromIndex(index);
    if (item.IsOk()) SelectItem(item);
    return 1;
}

}  // namespace kx
