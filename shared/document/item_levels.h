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
    /// The number of items whose level was mended: plain items set to their container's
    /// level + 1, and the items of a lifted database page subtree.
    int repaired = 0;
};

/// Sets the level of every plain item of a material's item list (its material entry first) to
/// the level of the last container before it + 1. Containers keep their levels, except in the
/// list a database page file holds, the material entry followed by one container's subtree at a
/// deeper level than 1: that subtree is lifted to hang under the material entry. When a
/// container breaks the tree's rules, the result says so and the list stays as it was.
ItemLevelRepair RepairItemLevels(ItemNodeList& items);

}  // namespace kx
