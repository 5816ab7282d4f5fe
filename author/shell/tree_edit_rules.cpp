/*
 * Answers tree questions on a flat item list, where nesting exists only through each node's order,
 * kind and level. Parents are found by walking backwards and subtrees by walking forwards while
 * levels stay deeper. The ancestor and drop tests build on the parent search, and the drop test
 * ends by asking the document itself in a trial call that places nothing. Sibling moves cut out a
 * node range and reinsert it before another position, leaving levels as they are.
 */
#include "shell/tree_edit_rules.h"

#include <optional>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "shell/tree_layout.h"

namespace kx {
namespace {

bool IsContainer(int kind) { return kind == ITEM_ROOT || kind == ITEM_UNIT || kind == ITEM_QUESTION; }

/// The node after the subtree of pos (the end of the list when the subtree reaches it).
ItemPosition AfterSubtree(ItemPosition pos) {
    ItemPosition p = pos.Next();
    while (p.IsNode() && p->Level > pos->Level) p = p.Next();
    return p;
}

}  // namespace

ItemPosition TreeParentOf(ItemPosition node) {
    if (!node.IsNode()) return {};
    const bool container = IsContainer(node->Kind);
    if (container && node->Level == 0) return {};
    for (ItemPosition p = node.Prev(); p.IsNode(); p = p.Prev()) {
        if (!IsContainer(p->Kind)) continue;
        // A plain item takes the nearest container whatever its level, while a container skips
        // those not exactly one level up: a unit at level 2 passes a question at level 2 and stops
        // at the unit at level 1.
        if (!container || p->Level == node->Level - 1) return p;
    }
    return {};
}

bool IsTreeAncestor(ItemPosition a, ItemPosition b) {
    if (!a.IsNode() || !b.IsNode() || a.List() != b.List()) return false;
    // Starting at b's parent keeps a node from being its own ancestor; the loop ends at the
    // parentless top item before comparing it.
    for (ItemPosition p = TreeParentOf(b); p.IsNode() && TreeParentOf(p).IsNode(); p = TreeParentOf(p)) {
        if (p == a) return true;
    }
    return false;
}

bool CanDropNode(CKXAuthorDoc& doc, ItemPosition source, ItemPosition target, int mode) {
    if (!source.IsNode() || !target.IsNode() || target.List() != &doc.m_items) return false;
    const bool inTree = source.List() == &doc.m_items;
    const bool copy = (mode & DROP_MODE_COPY) != 0;
    if (inTree && source == target && !copy) return false;
    // Copies are refused here too, not only moves.
    if (inTree && IsTreeAncestor(source, target)) return false;

    const ItemPosition targetParent = TreeParentOf(target);
    const int targetContainer = ContainerKindOf(
        target->Kind, targetParent.IsNode() ? std::optional<int>(targetParent->Kind) : std::nullopt);
    const int kind = source->Kind;
    if ((targetContainer == 0 || targetContainer == 1) &&
        (kind == ITEM_SENTENCE || kind == ITEM_ANSWER || kind == ITEM_HINT)) {
        return false;
    }

    // An answer and the figure of a click answer stay with their own container.
    const bool clickFigure = kind == ITEM_IMAGE && doc.IsClickAnswerImage(source->RecordIndex);
    if (kind == ITEM_ANSWER || clickFigure) {
        if (!inTree) return false;
        const ItemPosition sourceParent = TreeParentOf(source);
        // The target must be a sibling of the source or the container holding both.
        if (!(targetParent == sourceParent || target == sourceParent)) return false;
        if (clickFigure && copy) return false;
    }
    return doc.MoveOrCopySubtree(source, target, true, mode, 0, nullptr) > 0;
}

bool MoveAmongSiblings(CKXAuthorDoc& doc, ItemPosition node, bool down) {
    if (!node.IsNode()) return false;
    if (!IsContainer(node->Kind)) {
        if (down) {
            const ItemPosition next = node.Next();
            // Stepping over a container would change the item's tree parent.
            if (!next.IsNode() || IsContainer(next->Kind)) return false;
            doc.MoveItemNode(next.Next(), node);
        } else {
            const ItemPosition prev = node.Prev();
            if (!prev.IsNode() || IsContainer(prev->Kind)) return false;
            doc.MoveItemNode(prev, node);
        }
        return true;
    }
    const ItemPosition end = AfterSubtree(node);
    if (down) {
        const ItemPosition next = end;
        // A lower level here means the parent's subtree has ended.
        if (!next.IsNode() || !IsContainer(next->Kind) || next->Level != node->Level) return false;
        // Inserting before the end of the next subtree carries node past all of it.
        doc.MoveItemNodes(AfterSubtree(next), node, end);
        return true;
    }
    // The nearest container of the same level above, within the same parent.
    for (ItemPosition p = node.Prev(); p.IsNode() && p->Level >= node->Level; p = p.Prev()) {
        // Deeper nodes and plain items are passed over; the loop ends at the parent's lower level.
        if (IsContainer(p->Kind) && p->Level == node->Level) {
            doc.MoveItemNodes(p, node, end);
            return true;
        }
    }
    return false;
}

}  // namespace kx
