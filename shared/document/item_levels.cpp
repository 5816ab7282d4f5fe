#include "document/item_levels.h"

#include <iterator>
#include <vector>

#include "constants/find_index.h"
#include "constants/kx_constants.h"

namespace kx {
namespace {

bool IsContainerKind(int kind) {
    return FindIndexInt(CONTAINER_KINDS, static_cast<int>(std::size(CONTAINER_KINDS)), kind) >= 0;
}

/// A database page file holds the material entry and one container's subtree at the level it
/// has in the material (a Question at level 2 below its Unit). The number of levels such a
/// subtree is lifted by so that its top hangs under the material entry; 0 for any other list.
std::int32_t LoneSubtreeLift(const ItemNodeList& items) {
    const auto top = std::next(items.begin());
    if (top == items.end() || top->Kind == ITEM_ROOT || !IsContainerKind(top->Kind) || top->Level <= 1) return 0;
    for (auto it = std::next(top); it != items.end(); ++it) {
        if (IsContainerKind(it->Kind) && it->Level <= top->Level) return 0;
    }
    return top->Level - 1;
}

}  // namespace

ItemLevelRepair RepairItemLevels(ItemNodeList& items) {
    ItemLevelRepair result;
    if (items.empty()) return result;
    if (items.front().Kind != ITEM_ROOT || items.front().Level != 0) return {.consistent = false};
    const std::int32_t lift = LoneSubtreeLift(items);

    // First pass: the containers alone must make a tree. openLevels holds the levels of the
    // containers from the material down to the last one.
    std::vector<std::int32_t> openLevels{0};
    std::vector<std::int32_t> wanted;
    wanted.reserve(items.size());
    for (auto it = std::next(items.begin()); it != items.end(); ++it) {
        const ItemNode& node = *it;
        if (node.Kind == ITEM_ROOT) return {.consistent = false};
        if (!IsContainerKind(node.Kind)) {
            wanted.push_back(openLevels.back() + 1);
            continue;
        }
        const std::int32_t level = node.Level - lift;
        if (level < 1) return {.consistent = false};
        while (openLevels.back() >= level) openLevels.pop_back();
        if (openLevels.back() != level - 1) return {.consistent = false};
        openLevels.push_back(level);
        wanted.push_back(level);
    }

    // Second pass: the plain items take the level the tree gives them, the containers of a
    // lifted subtree their new level.
    auto level = wanted.begin();
    for (auto it = std::next(items.begin()); it != items.end(); ++it, ++level) {
        if (it->Level == *level) continue;
        it->Level = *level;
        ++result.repaired;
    }
    return result;
}

}  // namespace kx
