/*
 * Builds fixture paths and looks up attributes for the tests.
 */
#include "lom_io_test_support.h"

namespace kx::test {

std::string FixturePath(std::string_view name) {
    return std::string(KX_LOM_TESTDATA) + "/" + std::string(name);
}

std::string AttributeOf(const NodeDataArray& node, std::string_view name) {
    // Name and text fill items 0 and 1; pairs follow.
    for (std::size_t i = 2; i + 1 < node.size(); i += 2) {
        if (node[i] == name) return node[i + 1];
    }
    return {};
}

}  // namespace kx::test
