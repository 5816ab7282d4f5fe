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

}  // namespace

ItemLevelRepair RepairItemLevels(ItemNodeList& items) {
    ItemLevelRepair result;
    if (items.empty()) return result;
    if (items.front().Kind != ITEM_ROOT || items.front().Level != 0) return {.consistent = false};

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
        if (node.Level < 1) return {.consistent = false};
        while (openLevels.back() >= node.Level) openLevels.pop_back();
        if (openLevels.back() != node.Level - 1) return {.consistent = false};
        openLevels.push_back(node.Level);
        wanted.push_back(node.Level);
    }

    // Second pass: the plain items take the level the tree gives them.
    auto level = wanted.begin();
    for (auto it = std::next(items.begin()); it != items.end(); ++it, ++level) {
        if (it->Level == *level) continue;
        it->Level = *level;
        ++result.repaired;
    }
    return result;
}

}  // namespace kx
