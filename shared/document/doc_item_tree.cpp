// The item tree of the document: the elementary list operations and the structural look-ups.
// Every look-up is a linear walk; positions are stable handles into the list.
#include "document/kx_author_doc.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <utility>

#include "constants/find_index.h"
#include "document/doc_messages.h"

namespace kx {
namespace {

bool IsContainerKind(int kind) {
    return FindIndexInt(CONTAINER_KINDS, static_cast<int>(std::size(CONTAINER_KINDS)), kind) >= 0;
}

void ShowOutOfMemory(const CKXAuthorApp& app) {
    app.Host().ShowMessage(MSG_OUT_OF_MEMORY, MessageIcon::Error);
}

/// Appends copies of pos and of the following nodes while `follows` accepts them; returns
/// out's size, or -1 when memory ran out.
template <class Predicate>
int AppendCopies(ItemPosition pos, ItemNodeList& out, Predicate follows) {
    // A position without a node adds nothing and is no error: the present size is returned.
    if (!pos.IsNode()) return static_cast<int>(out.size());
    try {
        out.push_back(*pos);
        for (ItemPosition p = pos.Next(); p.IsNode() && follows(*p); p = p.Next()) {
            out.push_back(*p);
        }
    } catch (const std::exception&) {
        // Copies appended before the failure stay in out, so a caller that gets -1 must not take
        // the list as complete.
        return -1;
    }
    return static_cast<int>(out.size());
}

}  // namespace

void CKXAuthorDoc::GetItemNode(ItemPosition pos, ItemNode& out) const {
    if (pos.IsNode()) out = *pos;
}

// Replaces the whole node, its level and record index included.
void CKXAuthorDoc::SetItemNode(ItemPosition pos, ItemNode node) {
    if (!pos.IsNode()) return;
    // Set on the incoming node before the assignment, which would otherwise overwrite the mark
    // with the caller's value.
    if (m_bMarkChanges == 1) {
        node.QuestionChanged = 1;
        SetModifiedFlag(true);
    }
    *pos = std::move(node);
}

// An end position appends; a null one inserts nothing. out stays null on every failure, so callers
// can test it for success.
void CKXAuthorDoc::InsertItemNode(ItemPosition before, ItemNode node, ItemPosition& out) {
    out = {};
    if (before.IsNull()) return;
    ItemNodeList& list = *before.List();
    ItemNodeList::iterator inserted;
    try {
        inserted = list.insert(before.Iterator(), node);
    } catch (const std::exception&) {
        ShowOutOfMemory(*m_pApp);
        return;
    }
    // The range check comes before the table look-up, since the kind is used directly as an index.
    const bool knownKind = node.Kind >= 0 && node.Kind < ITEM_KIND_COUNT;
    const NewRecordFn build = knownKind ? m_pfnNewRecord[node.Kind] : nullptr;
    if (build == nullptr) {  // the Root has no record builder
        out = ItemPosition(list, inserted);
        return;
    }
    if ((this->*build)(nullptr) != 0) {
        list.erase(inserted);  // a node without its record is not left behind
        ShowOutOfMemory(*m_pApp);
        return;
    }
    out = ItemPosition(list, inserted);
    // Only now can the question be found, because the search for the owner walks the list up to
    // the new node.
    MarkQuestionChanged(out);
}

// Erases from first up to but not including last, which must not come before first in the list.
// Erasing from a list leaves other positions valid, so last can be handed back as the place after
// the gap.
void CKXAuthorDoc::EraseItemNodes(ItemPosition first, ItemPosition last, ItemPosition& out) {
    // Has to come before the erase: afterwards first no longer refers to a node whose owner could
    // be found.
    MarkQuestionChanged(first);
    out = last;
    if (first.IsNode() && first.List() == last.List() && first != last) {
        first.List()->erase(first.Iterator(), last.Iterator());
    }
}

void CKXAuthorDoc::EraseItemNode(ItemPosition pos, ItemPosition& out) {
    MarkQuestionChanged(pos);
    if (!pos.IsNode()) {
        out = pos;
        return;
    }
    // The position after the erased node, which is the end position when it was the last one.
    out = ItemPosition(*pos.List(), pos.List()->erase(pos.Iterator()));
}

// Moves the nodes from first up to last in front of before by relinking them, so nothing is copied
// and positions of the moved nodes stay valid. The question marked is the one the range leaves,
// looked up before the move.
void CKXAuthorDoc::MoveItemNodes(ItemPosition before, ItemPosition first, ItemPosition last) {
    MarkQuestionChanged(first);
    if (!first.IsNode() || first == last || before.List() != first.List() ||
        last.List() != first.List()) {
        return;
    }
    // Splicing a range to a place within itself is undefined for a list, hence the walk. It also
    // catches before equal to first, where nothing would move.
    for (ItemPosition p = first; p.IsNode() && p != last; p = p.Next()) {
        if (p == before) return;  // cannot move a range into itself
    }
    first.List()->splice(before.Iterator(), *first.List(), first.Iterator(), last.Iterator());
}

void CKXAuthorDoc::MoveItemNode(ItemPosition before, ItemPosition node) {
    MarkQuestionChanged(node);
    // In front of itself or of its successor, the node is already in place.
    if (!node.IsNode() || before.List() != node.List() || before == node || before == node.Next()) {
        return;
    }
    node.List()->splice(before.Iterator(), *node.List(), node.Iterator());
}

// The list holds the tree in depth-first order, so a subtree is the node and the run of deeper
// levels after it. With levels 1, 2, 3, 2, 1 the first node counts 4.
int CKXAuthorDoc::CountSubtreeNodes(ItemPosition pos) const {
    if (!pos.IsNode()) return 0;
    const std::int32_t level = pos->Level;
    int count = 1;
    for (ItemPosition p = pos.Next(); p.IsNode() && p->Level > level; p = p.Next()) ++count;
    return count;
}

// Also counts later siblings with their subtrees, stopping at the first shallower node. With
// levels 1, 2, 3, 2, 1 the first node of level 2 counts 3, where its subtree alone has 2.
int CKXAuthorDoc::CountNodesToParentEnd(ItemPosition pos) const {
    if (!pos.IsNode()) return 0;
    const std::int32_t level = pos->Level;
    int count = 1;
    for (ItemPosition p = pos.Next(); p.IsNode() && p->Level >= level; p = p.Next()) ++count;
    return count;
}

int CKXAuthorDoc::GetItemIndex(ItemPosition pos) const {
    // Iterators of different lists must not be compared, so a position in a copied list is turned
    // away first.
    if (pos.List() != &m_items || !pos.IsNode()) return -1;
    int index = 0;
    for (auto it = m_items.begin(); it != m_items.end(); ++it, ++index) {
        if (it == pos.Iterator()) return index;
    }
    return -1;
}

int CKXAuthorDoc::FindItemIndex(int kind, int recordIndex) const {
    int index = 0;
    for (const ItemNode& node : m_items) {
        if (node.Kind == kind && node.RecordIndex == recordIndex) return index;
        ++index;
    }
    return -1;
}

// No match gives the end position of the list, not a null one; callers should test IsNode.
void CKXAuthorDoc::FindItemPosition(int kind, int recordIndex, ItemPosition& out) {
    const auto it = std::find_if(m_items.begin(), m_items.end(), [&](const ItemNode& node) {
        return node.Kind == kind && node.RecordIndex == recordIndex;
    });
    out = ItemPosition(m_items, it);
}

// The starting node itself is tested too; to find the next one, start from the position after it.
void CKXAuthorDoc::FindNextItemOfKind(int kind, ItemPosition from, ItemPosition& out) const {
    out = {};
    for (ItemPosition p = from; p.IsNode(); p = p.Next()) {
        if (p->Kind == kind) {
            out = p;
            return;
        }
    }
}

void CKXAuthorDoc::FindPrevItemOfKind(int kind, ItemPosition from, ItemPosition& out) const {
    out = {};
    // The end position holds no node, so the search begins at the last item instead.
    for (ItemPosition p = from.IsEnd() ? from.Prev() : from; p.IsNode(); p = p.Prev()) {
        if (p->Kind == kind) {
            out = p;
            return;
        }
    }
}

// A question marks itself and any other item marks the question that owns it. The root and units
// belong to no question, and items directly under a unit change nothing.
void CKXAuthorDoc::MarkQuestionChanged(ItemPosition pos) {
    if (!pos.IsNode()) return;
    if (pos->Kind == ITEM_QUESTION) {
        pos->QuestionChanged = 1;
        return;
    }
    if (pos->Kind == ITEM_ROOT || pos->Kind == ITEM_UNIT) return;
    ItemPosition owner;
    FindOwnerContainer(pos, owner);
    if (owner.IsNode() && owner->Kind == ITEM_QUESTION) owner->QuestionChanged = 1;
}

// The owner is the last container at or before pos in list order, without comparing levels; a
// container is therefore its own owner. It walks the list pos belongs to, so it works on copied
// lists as well.
void CKXAuthorDoc::FindOwnerContainer(ItemPosition pos, ItemPosition& out) {
    out = {};
    if (!pos.IsNode()) return;
    ItemPosition lastContainer;
    for (ItemPosition p = ItemPosition::Begin(*pos.List()); p.IsNode(); p = p.Next()) {
        if (IsContainerKind(p->Kind)) lastContainer = p;
        if (p == pos) {
            out = lastContainer;
            return;
        }
    }
}

int CKXAuthorDoc::GetContainerKind(ItemPosition pos) {
    ItemPosition owner;
    FindOwnerContainer(pos, owner);
    if (!owner.IsNode()) return 0;
    if (owner->Kind == ITEM_UNIT) return 1;
    if (owner->Kind == ITEM_QUESTION) return 2;
    return 0;
}

// Each match replaces the one before, so the nearest earlier unit with a smaller level wins: with
// units at levels 1 and 2 ahead of a node at level 3, the result is the one at level 2.
void CKXAuthorDoc::FindParentUnit(ItemPosition pos, ItemPosition& out) {
    out = {};
    if (!pos.IsNode()) return;
    for (ItemPosition p = ItemPosition::Begin(*pos.List()); p.IsNode() && p != pos; p = p.Next()) {
        if (p->Kind == ITEM_UNIT && p->Level < pos->Level) out = p;
    }
}

// Yields the nearest unit before pos at the same level, or null; units after pos are not
// considered.
void CKXAuthorDoc::FindSiblingUnit(ItemPosition pos, ItemPosition& out) {
    out = {};
    if (!pos.IsNode()) return;
    for (ItemPosition p = ItemPosition::Begin(*pos.List()); p.IsNode() && p != pos; p = p.Next()) {
        if (p->Kind == ITEM_UNIT && p->Level == pos->Level) out = p;
    }
}

bool CKXAuthorDoc::FindItemOfKindInContainer(int kind, ItemPosition pos, ItemPosition& out) {
    ItemPosition owner;
    FindOwnerContainer(pos, owner);
    out = {};
    if (!owner.IsNode()) return false;
    // Starts behind the owner and not at pos, so the item found may come before pos or be pos
    // itself. Deeper levels are searched too.
    for (ItemPosition p = owner.Next(); p.IsNode() && p->Level > owner->Level; p = p.Next()) {
        if (p->Kind == kind) {
            out = p;
            return true;
        }
    }
    return false;
}

int CKXAuthorDoc::CountItemsOfKind(int kind) const {
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(),
                                          [kind](const ItemNode& node) { return node.Kind == kind; }));
}

int CKXAuthorDoc::CopySubtree(ItemPosition pos, ItemNodeList& out, bool bAsNew) {
    if (!pos.IsNode()) return static_cast<int>(out.size());
    // Written to the source node before the copy is made, so the source and its copy both lose the
    // database id and count as changed.
    if (bAsNew && pos->Kind == ITEM_QUESTION) {
        pos->DbQuestionId = -1;
        pos->QuestionChanged = 1;
    }
    const std::int32_t level = pos->Level;
    return AppendCopies(pos, out, [level](const ItemNode& node) { return node.Level > level; });
}

int CKXAuthorDoc::CollectChildContainers(ItemPosition pos, ItemNodeList& out) {
    if (!pos.IsNode()) return static_cast<int>(out.size());
    const std::int32_t level = pos->Level;
    try {
        for (ItemPosition p = pos.Next(); p.IsNode() && p->Level > level; p = p.Next()) {
            // Takes direct children only, each without its own subtree; deeper containers are
            // passed over.
            if (p->Level == level + 1 && IsContainerKind(p->Kind)) out.push_back(*p);
        }
    } catch (const std::exception&) {
        return -1;
    }
    return static_cast<int>(out.size());
}

// The predicate refuses every following node, so exactly one copy is added.
int CKXAuthorDoc::AppendNodeCopy(ItemPosition pos, ItemNodeList& out) {
    return AppendCopies(pos, out, [](const ItemNode&) { return false; });
}

// Puts the first node of the document ahead of the subtree. The subtree is not copied as new, so
// the source nodes keep their database ids.
int CKXAuthorDoc::CopySubtreeWithRoot(ItemPosition pos, ItemNodeList& out) {
    if (AppendNodeCopy(ItemPosition::Begin(m_items), out) < 0) return -1;
    return CopySubtree(pos, out, false);
}

}  // namespace kx
