// The levels of a material's items against the tree their order gives: the tree view takes a
// plain item as a child of the last container before it, whatever the item's level, while the
// edits, the page writer and the document file go by the levels. A list on which they disagree
// is mended where its shape is clear and refused where it is not.
#pragma once

#include "document/item_node.h"

namespace kx {

/// What became of the levels of one item list.
struct ItemLevelRepair {
    /// False when the list cannot stand as a tree: no material entry first at level 0, a second
    /// material entry, or a Unit or Question without a container one level above it.
    bool consistent = true;
    /// The number of plain items whose level was set to their container's level + 1.
    int repaired = 0;
};

/// Sets the level of every plain item of a material's item list (its material entry first) to
/// the level of the last container before it + 1. Containers are never moved or changed: when
/// one of them breaks the tree's rules, the result says so and the list stays as it was.
ItemLevelRepair RepairItemLevels(ItemNodeList& items);

}  // namespace kx
