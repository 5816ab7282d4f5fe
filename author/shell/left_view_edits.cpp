// The tree's commands that change the item list through the document: inserting an item of
// each kind, deleting, renaming, the automatic name, the expansion commands, undo and redo.
// Each is one transaction: an undo snapshot, the change, a rebuild, a selection and the
// modified flag.
#include <wx/utils.h>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "text/cp932.h"

namespace kx {
namespace {

bool IsContainer(int kind) { return kind == ITEM_ROOT || kind == ITEM_UNIT || kind == ITEM_QUESTION; }

/// The plain kinds that may stand directly under the Root or a Unit.
bool IsUnitChildKind(int kind) {
    // InsertItem uses this list to choose the place: a kind found here goes ahead of the first
    // unit or question inside a Root or Unit, while a kind left out goes to the end of the
    // subtree.
    return kind == ITEM_COMMENT || kind == ITEM_IMAGE || kind == ITEM_ANIMATION || kind == ITEM_LINE ||
           kind == ITEM_HORIZON || kind == ITEM_SOUND || kind == ITEM_HTML || kind == ITEM_LINK ||
           kind == ITEM_CONTROL || kind == ITEM_KXAFILE;
}

/// The item kind each insert command inserts.
int KindOfInsertCommand(int command) {
    switch (command) {
        case ID_INSERT_UNIT: return ITEM_UNIT;
        case ID_INSERT_QUESTION: return ITEM_QUESTION;
        case ID_INSERT_COMMENT: return ITEM_COMMENT;
        case ID_INSERT_SENTENCE: return ITEM_SENTENCE;
        case ID_INSERT_ANSWER: return ITEM_ANSWER;
        case ID_INSERT_IMAGE: return ITEM_IMAGE;
        case ID_INSERT_ANIMATION: return ITEM_ANIMATION;
        case ID_INSERT_SOUND: return ITEM_SOUND;
        case ID_INSERT_HINT: return ITEM_HINT;
        case ID_INSERT_HTML: return ITEM_HTML;
        case ID_INSERT_LINK: return ITEM_LINK;
        case ID_INSERT_CONTROL: return ITEM_CONTROL;
        case ID_INSERT_KXA_FILE: return ITEM_KXAFILE;
        case ID_INSERT_LINE: return ITEM_LINE;
        case ID_INSERT_HORIZON: return ITEM_HORIZON;
        default: return -1;
    }
}

/// The node after the subtree of pos (the end when it reaches the end of the list).
ItemPosition AfterSubtree(ItemPosition pos) {
    // The item list holds the tree flattened, each node followed by its deeper-levelled
    // descendants, so a subtree ends at the first node whose level is not greater. With levels 1,
    // 2, 3, 2, 1 the first node's subtree ends at the fifth, which is returned as an exclusive
    // bound.
    ItemPosition p = pos.Next();
    while (p.IsNode() && p->Level > pos->Level) p = p.Next();
    return p;
}

}  // namespace

// ---- Insert ------------------------------------------------------------------------------------

void CLeftView::OnInsert(wxCommandEvent& event) {
    const int kind = KindOfInsertCommand(event.GetId());
    // A command that maps to no kind leaves here, before anything indexes by kind.
    if (kind < 0) return;
    if (kind == ITEM_ANSWER) {
        // A question holds one answer among its own items.
        const ItemPosition selected = FindNode(GetCurrentTreeItem(true));
        if (!selected.IsNode()) return;
        // Only nodes exactly one level below the selected one count, so an answer deeper down does
        // not block the insertion. The test runs before InsertItem, so a refusal leaves no undo
        // snapshot.
        for (ItemPosition p = selected.Next(); p.IsNode() && p->Level > selected->Level; p = p.Next()) {
            if (p->Level == selected->Level + 1 && p->Kind == ITEM_ANSWER) {
                m_pApp->Host().ShowMessage(Cp932Literal(u8"解答は既に挿入されています。"), MessageIcon::Information);
                return;
            }
        }
    }
    // InsertItem does not set the modified flag itself; a caller that uses it directly has to do
    // so after a result of 0.
    if (InsertItem(kind) == 0) m_pDoc->SetModifiedFlag(true);
}

int CLeftView::InsertItem(int kind) {
    const ItemPosition selected = FindNode(GetCurrentTreeItem(true));
    if (!selected.IsNode()) return 1;
    CKXAuthorDoc& doc = *m_pDoc;
    doc.PushUndo(false);

    // The Root's and a unit's own items come before their units and questions.
    const bool beforeContainers = (selected->Kind == ITEM_ROOT || selected->Kind == ITEM_UNIT) && IsUnitChildKind(kind);
    // Finds the node the new item goes in front of. With a Unit at level 1 followed by a comment
    // and a question at level 2, a new image stops at the question and lands between them, while a
    // new unit passes the whole subtree. After a plain item the walk ends at once, so the new item
    // follows it directly.
    ItemPosition before = selected.Next();
    while (before.IsNode() && before->Level > selected->Level && !(beforeContainers && IsContainer(before->Kind))) {
        before = before.Next();
    }
    // A container takes the new item one level below itself, a plain item gets a sibling. A
    // question never goes inside the selected question: at level 2 the sum gives 3 and the next
    // line brings it back to 2, beside it.
    int level = IsContainer(selected->Kind) ? selected->Level + 1 : selected->Level;
    if (selected->Kind == ITEM_QUESTION && kind == ITEM_QUESTION) --level;

    // Each node takes the next record index of its own kind and advances that counter, so nodes
    // made here do not share a record.
    const auto makeNode = [&doc](int nodeKind, int nodeLevel) {
        ItemNode node;
        node.Kind = nodeKind;
        node.Level = nodeLevel;
        node.RecordIndex = doc.m_nNextRecordIndex[nodeKind]++;
        return node;
    };
    ItemPosition inserted;
    doc.InsertItemNode(before, makeNode(kind, level), inserted);
    if (!inserted.IsNode()) return 1;
    if (kind == ITEM_QUESTION) {
        // A new question comes with the default items its browser can show, in their order.
        const ItemPosition after = inserted.Next();
        // The position after the question is taken once, before the loop, and every default item
        // is inserted in front of it, so the first stays first. Both the configured count and the
        // array's limit bound the loop.
        for (int i = 0; i < m_pApp->m_nDefaultItemCount && i < CKXAuthorApp::DEFAULT_ITEM_LIMIT; ++i) {
            const int child = m_pApp->m_defaultItemKinds[i];
            if (!CKXAuthorApp::IsQuestionChildKind(m_pApp->m_nTargetBrowser, child)) continue;
            ItemPosition added;
            doc.InsertItemNode(after, makeNode(child, level + 1), added);
        }
    }

    // The rebuild must come before the TreeItem fields are read below, because it replaces the
    // tree's items.
    if (RebuildTree(false, false, -1) != 0) return 1;
    // Keeping a container selected lets repeated inserts go into the same one; after a plain item
    // the new node is selected, so the next insert follows it.
    const ItemPosition target = IsContainer(selected->Kind) ? selected : inserted;
    SelectItem(wxTreeItemId(target->TreeItem));
    Expand(wxTreeItemId(selected->TreeItem));
    // The open state is stored in the node as well as in the control, whose items do not outlive
    // the next rebuild.
    ItemNode expanded = *selected;
    expanded.Expanded = 1;
    doc.SetItemNode(selected, expanded);
    return 0;
}

// ---- Delete ------------------------------------------------------------------------------------

void CLeftView::OnDelete(wxCommandEvent&) {
    if (m_bLabelEditing != 0) return;
    const ItemPosition node = FindNode(GetCurrentTreeItem(true));
    if (!node.IsNode() || node->Kind == ITEM_ROOT) return;
    DocumentHost& host = m_pApp->Host();
    CKXAuthorDoc& doc = *m_pDoc;
    // The refusals look only at the selected node: deleting a question takes its answer along with
    // the rest of its subtree.
    if (node->Kind == ITEM_ANSWER) {
        host.ShowMessage(Cp932Literal(u8"解答は削除できません。"), MessageIcon::Information);
        return;
    }
    if (node->Kind == ITEM_IMAGE && doc.IsClickAnswerImage(node->RecordIndex)) {
        host.ShowMessage(Cp932Literal(u8"クリック解答に適用している図は削除できません。"), MessageIcon::Information);
        return;
    }
    const std::string& kindName = ITEM_KIND_NAMES[node->Kind];
    static const std::string tail = Cp932Literal(u8"を削除してもよろしいですか?");
    const std::string question =
        IsContainer(node->Kind)
            ? kindName + " [" + node->Name.str() + Cp932Literal(u8"] と") + kindName + Cp932Literal(u8"内のすべての項目") + tail
            : kindName + tail;
    if (host.AskDefaultNo(question, MessageIcon::Question) != AskAnswer::Yes) return;

    // The snapshot waits until the answer is Yes, so a cancelled deletion leaves no undo step.
    doc.PushUndo(false);
    ItemPosition next;
    if (IsContainer(node->Kind)) {
        doc.EraseItemNodes(node, AfterSubtree(node), next);
    } else {
        doc.EraseItemNode(node, next);
    }
    if (RebuildTree(false, false, -1) != 0) return;
    // When the erased items ended the list there is no following node, and the last remaining one
    // is selected. The old position must not be used after the erase.
    if (!next.IsNode()) next = ItemPosition::Last(doc.m_items);
    if (next.IsNode()) SelectItem(wxTreeItemId(next->TreeItem));
    doc.SetModifiedFlag(true);
}

// ---- Names -------------------------------------------------------------------------------------

void CLeftView::OnRename(wxCommandEvent&) {
    const wxTreeItemId item = GetCurrentTreeItem(true);
    if (item.IsOk()) EditLabel(item);
}

void CLeftView::OnAutoName(wxCommandEvent&) {
    const ItemPosition node = FindNode(GetCurrentTreeItem(true));
    if (!node.IsNode()) return;
    m_pDoc->PushUndo(false);
    ItemNode changed = *node;
    // Clearing the flag lets the rebuild below write a generated name over the author's.
    changed.NamedByUser = 0;
    // Raised for this single write and lowered before the rebuild; the command makes no
    // SetModifiedFlag call of its own.
    m_pDoc->m_bMarkChanges = 1;
    m_pDoc->SetItemNode(node, changed);
    m_pDoc->m_bMarkChanges = 0;
    if (RebuildTree(false, false, -1) != 0) return;
    // The application's own flag for the current item is brought into line before the selection
    // shows that item's form.
    m_pApp->m_bCurrentNamedByUser = 0;
    SelectItem(wxTreeItemId(node->TreeItem));
}

// ---- Expansion ---------------------------------------------------------------------------------

void CLeftView::OnExpand(wxCommandEvent& event) {
    int result = 1;
    switch (event.GetId()) {
        case ID_TREE_EXPAND_ALL: result = RebuildTree(true, false, -1); break;
        // The last argument is compared with kind values, so what opens depends on the numeric
        // order of the ITEM_ constants. No undo snapshot is taken for these commands.
        case ID_TREE_EXPAND_UNITS: result = RebuildTree(false, false, ITEM_UNIT); break;
        case ID_TREE_EXPAND_QUESTIONS: result = RebuildTree(false, false, ITEM_QUESTION); break;
        default: return;
    }
    // The rebuild has marked the document where a node opened or closed: a tree already
    // shown so changes nothing.
    if (result != 0) return;
    if (!m_pDoc->m_items.empty()) SelectItem(wxTreeItemId(m_pDoc->m_items.front().TreeItem));
}

// ---- Undo and redo -----------------------------------------------------------------------------

void CLeftView::OnUndoRedo(wxCommandEvent& event) {
    const bool undo = event.GetId() == ID_EDIT_TREE_UNDO;
    CKXAuthorDoc& doc = *m_pDoc;
    if ((undo ? doc.m_nUndoCount : doc.m_nRedoCount) < 1) {
        wxBell();
        return;
    }
    // The item to select comes back as an index and is looked up only after the rebuild, when the
    // restored list has tree items again.
    const int index = undo ? doc.Undo() : doc.Redo();
    if (RebuildTree(false, true, -1) != 0) return;
    doc.SetModifiedFlag(true);
    const wxTreeItemId item = TreeItemFromIndex(index);
    if (item.IsOk()) SelectItem(item);
}

}  // namespace kx
