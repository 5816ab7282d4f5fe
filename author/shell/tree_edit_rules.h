// Where the tree's move, paste and drop commands may put items, decided on the document's item
// list without any window: the tree parent of a node, the drop test of a pasted or dragged
// subtree, and the move of an item past its neighbouring sibling.
#pragma once

#include "document/item_node.h"

namespace kx {

class CKXAuthorDoc;

/// Bits of a paste or drop mode: copy instead of moving (Ctrl), and put a Unit or Question
/// dropped on a Unit inside it (Shift). A paste always copies.
inline constexpr int DROP_MODE_COPY = 1;
inline constexpr int DROP_MODE_INTO = 2;

/// The tree parent of node as the tree shows it: for a container of level L the last container
/// of level L - 1 before it, for any other node the last container before it; null for a node
/// at the top of the tree or a position that is no node.
[[nodiscard]] ItemPosition TreeParentOf(ItemPosition node);

/// True when a is b's tree parent, grandparent and so on, the top item of the tree (the Root)
/// not counted. Both must be nodes of one list.
[[nodiscard]] bool IsTreeAncestor(ItemPosition a, ItemPosition b);

/// The drop test of the subtree led by source onto target with mode: refused onto itself
/// unless copied, into its own subtree, a question text, answer or hint outside a question, an
/// answer or a click-answer figure away from its own container (and such a figure copied), and
/// whatever the document's placement rules refuse. A source outside the document's item list
/// (the tree's copy buffer, a parts list) is taken as standing outside the tree: it has no tree
/// parent and no place in it, so only the kinds and the placement decide.
[[nodiscard]] bool CanDropNode(CKXAuthorDoc& doc, ItemPosition source, ItemPosition target, int mode);

/// Moves node past its previous (down false) or next sibling: a container with its whole
/// subtree in front of the previous sibling container or behind the next one's subtree, a plain
/// item one place in the list. False, with nothing moved, when there is no such sibling.
bool MoveAmongSiblings(CKXAuthorDoc& doc, ItemPosition node, bool down);

}  // namespace kx
