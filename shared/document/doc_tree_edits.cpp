// The compound edits of the item tree: moving, copying and pasting whole subtrees by the
// placement rules, and removing a Unit that stands directly under the Root.
#include <exception>
#include <iterator>

#include "constants/find_index.h"
#include "document/doc_messages.h"
#include "document/kx_author_doc.h"

namespace kx {
namespace {

bool IsContainerKind(int kind) {
    return FindIndexInt(CONTAINER_KINDS, static_cast<int>(std::size(CONTAINER_KINDS)), kind) >= 0;
}

/// The offset of node within the subtree of top (0: top itself); -1 when it is not there. Only
/// a node of the same list can be found.
int OffsetInSubtree(ItemPosition top, ItemPosition node) {
    int offset = 0;
    for (ItemPosition p = top; p.IsNode() && (p == top || p->Level > top->Level); p = p.Next()) {
        if (p == node) return offset;
        ++offset;
    }
    return -1;
}

/// The items that directly follow a container inside its subtree, before its first container.
int CountLeadingItems(ItemPosition container) {
    int lead = 0;
    for (ItemPosition p = container.Next();
         p.IsNode() && p->Level > container->Level && !IsContainerKind(p->Kind); p = p.Next()) {
        ++lead;
    }
    return lead;
}

/// Whether nodes led by a node of sourceKind may stand somewhere relative to a target of
/// targetKind at all, and whether they then go inside it (one level below it).
struct PlacementRow {
    bool possible = false;
    bool inside = false;
};

PlacementRow RowOf(int sourceKind, int targetKind, bool into) {
    if (sourceKind == ITEM_ROOT) return {};
    if (!IsContainerKind(sourceKind)) return {true, IsContainerKind(targetKind)};
    if (targetKind == ITEM_ROOT || (targetKind == ITEM_UNIT && into)) return {true, true};
    if (targetKind == ITEM_UNIT) return {true, false};
    if (targetKind == ITEM_QUESTION && sourceKind == ITEM_QUESTION) return {true, false};
    return {};
}

/// A Question that is placed anew gets no database id and counts as changed.
void MarkNewToDatabase(ItemNode& node) {
    if (node.Kind != ITEM_QUESTION) return;
    node.DbQuestionId = -1;
    node.QuestionChanged = 1;
}

/// The position count nodes after pos, or the end when the list ends before.
ItemPosition Advance(ItemPosition pos, int count) {
    for (int i = 0; i < count && pos.IsNode(); ++i) pos = pos.Next();
    return pos;
}

}  // namespace

int CKXAuthorDoc::CheckPlacement(ItemPosition source, ItemPosition target, int flags) {
    if (!source.IsNode() || !target.IsNode()) return 0;
    const bool into = (flags & PLACE_INTO) != 0;
    const PlacementRow row = RowOf(source->Kind, target->Kind, into);
    if (!row.possible) return 0;
    if (!IsContainerKind(source->Kind)) return 1;
    if (row.inside) return 1 + CountLeadingItems(target);
    if (target->Kind == ITEM_QUESTION) return CountSubtreeNodes(target);

    // On a Unit without going inside: after its whole subtree, unless the source lies in it.
    // A Unit moved onto a Unit that holds it stays where it is, at that Unit's level; a copy of
    // it, and a Question, may not go after a Unit that holds them. A Unit on itself is refused.
    const int offset = OffsetInSubtree(target, source);
    if (offset < 0) return CountSubtreeNodes(target);
    if (source->Kind == ITEM_QUESTION || (flags & PLACE_COPY) != 0) return 0;
    return offset;
}

void CKXAuthorDoc::ShiftSubtreeLevels(ItemNodeList& nodes, ItemPosition source,
                                      ItemPosition target, int levelDelta, int flags) {
    if (!source.IsNode() || !target.IsNode()) return;
    const PlacementRow row = RowOf(source->Kind, target->Kind, (flags & PLACE_INTO) != 0);
    if (!row.possible) return;
    const int change = target->Level - source->Level + levelDelta + (row.inside ? 1 : 0);
    for (ItemNode& node : nodes) node.Level += change;
}

int CKXAuthorDoc::DuplicateSubtreeRecords(ItemNodeList& nodes) {
    for (ItemNode& node : nodes) {
        const bool knownKind = node.Kind >= 0 && node.Kind < ITEM_KIND_COUNT;
        const NewRecordFn build = knownKind ? m_pfnNewRecord[node.Kind] : nullptr;
        if (build == nullptr) return 1;  // the material itself is never copied
        if ((this->*build)(&node) != 0) {
            m_pApp->Host().ShowMessage(MSG_OUT_OF_MEMORY, MessageIcon::Error);
            return 1;
        }
        node.RecordIndex = m_nNextRecordIndex[node.Kind]++;
    }
    return 0;
}

int CKXAuthorDoc::MoveOrCopySubtree(ItemPosition source, ItemPosition target, bool bTestOnly,
                                    int flags, int levelDelta, const ItemNodeList* list) {
    if (source.IsNull()) flags |= PLACE_COPY;  // a list is always placed as a copy
    const bool copy = (flags & PLACE_COPY) != 0;

    // The nodes to place; nothing is marked before they really go.
    ItemNodeList placed;
    if (source.IsNull()) {
        if (list == nullptr || list->empty()) return -1;
        try {
            placed = *list;
        } catch (const std::exception&) {
            return -1;
        }
    } else if (CopySubtree(source, placed, false) < 1) {
        return -1;
    }
    const ItemPosition first = source.IsNull() ? ItemPosition::Begin(placed) : source;
    if (!target.IsNode() || target.List() != &m_items) return -1;

    // A node of the tree may not be moved onto itself, nor moved or copied into its own subtree:
    // the placed nodes would have to stand inside what they are taken from. Only nodes of the
    // tree can move; those of another list are copied.
    const int refused = bTestOnly ? 0 : GetItemIndex(source);
    if (!copy && !bTestOnly && first.List() != &m_items) return refused;
    if (first.List() == &m_items) {
        const int offset = OffsetInSubtree(first, target);
        if ((offset == 0 && !copy) || offset > 0) return refused;
    }

    const int r = CheckPlacement(first, target, flags);
    if (bTestOnly || r < 1) return bTestOnly ? r : refused;

    // Only a real placement changes the questions it leaves and enters; a placed Question,
    // moved or copied, and the Question it was copied from become new to the database.
    MarkQuestionChanged(source);
    MarkQuestionChanged(target);
    MarkNewToDatabase(placed.front());
    if (source.IsNode()) MarkNewToDatabase(*source);

    ShiftSubtreeLevels(placed, first, target, levelDelta, flags);
    if (copy) {
        // A copy that cannot have a record of its own for every node is withdrawn whole; the
        // records made so far stay unreferenced, as records of erased nodes do.
        if (DuplicateSubtreeRecords(placed) != 0) return -1;
        m_items.splice(Advance(target, r).Iterator(), placed);
    } else {
        // The nodes themselves move (so positions held on them stay valid) and take the values
        // of their placed copies.
        ItemNodeList::iterator from = source.Iterator();
        for (const ItemNode& node : placed) *from++ = node;
        ItemNodeList moving;
        moving.splice(moving.end(), m_items, source.Iterator(), from);
        m_items.splice(Advance(target, r).Iterator(), moving);
    }
    return GetItemIndex(target) + r;
}

void CKXAuthorDoc::PromoteSubtree(ItemPosition unit, ItemPosition& out) {
    out = {};
    if (!unit.IsNode() || unit.List() != &m_items) return;

    // Everything inside the unit moves one level up; the unit's own items are those before its
    // first container (or before the end of its subtree).
    ItemPosition firstContainer;
    ItemPosition p = unit.Next();
    for (; p.IsNode() && p->Level > unit->Level; p = p.Next()) {
        p->Level -= 1;
        if (firstContainer.IsNull() && IsContainerKind(p->Kind)) firstContainer = p;
    }
    const ItemPosition itemsEnd = firstContainer.IsNull() ? p : firstContainer;

    // The unit's own items follow the Root's own items, before the Root's first container.
    ItemPosition rootItemsEnd = ItemPosition::Begin(m_items).Next();
    while (rootItemsEnd.IsNode() && !IsContainerKind(rootItemsEnd->Kind)) {
        rootItemsEnd = rootItemsEnd.Next();
    }
    m_items.splice(rootItemsEnd.Iterator(), m_items, unit.Next().Iterator(), itemsEnd.Iterator());

    const bool wasSelected = m_posCurrentItem == unit;
    ItemPosition after;
    EraseItemNode(unit, after);
    out = firstContainer.IsNull() ? ItemPosition::Begin(m_items) : firstContainer;
    if (wasSelected) m_posCurrentItem = out;
}

}  // namespace kx
