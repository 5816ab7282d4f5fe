/*
 * Gives a manifest element its tree node kind by finding its name in a table, whose index is the
 * kind, and takes the caption by that kind. Attribute names and values alternate from index 2 of
 * the array.
 */
#include "node_description.h"

#include "kxsb_constants.h"

namespace kx {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only A to Z fold, whatever the locale; other bytes must match exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string NodeDescription::Label() const {
    return identifier.empty() ? caption : caption + " [" + identifier + "]";
}

std::optional<NodeDescription> DescribeNode(const NodeDataArray& node) {
    if (node.empty()) return std::nullopt;
    NodeDescription d;
    d.element = node[0];
    // Among the attribute names, the first "identifierref" decides.
    bool hasReference = false;
    for (std::size_t i = 2; i < node.size(); i += 2) {
        if (SameIgnoringCase(node[i], KXSB_ATTR_IDENTIFIERREF)) {
            // A missing or empty value means no reference, and a later duplicate is not consulted.
            hasReference = i + 1 < node.size() && !node[i + 1].empty();
            break;
        }
    }
    d.plainItem = SameIgnoringCase(d.element, "item") && !hasReference;
    // The element that follows the first one equal to "identifier", searched over all positions.
    for (std::size_t i = 0; i + 1 < node.size(); ++i) {
        if (SameIgnoringCase(node[i], "identifier")) {
            d.identifier = node[i + 1];
            break;
        }
    }
    for (std::size_t k = 0; k < KXSB_NODE_ELEMENTS.size(); ++k) {
        if (!SameIgnoringCase(d.element, KXSB_NODE_ELEMENTS[k])) continue;
        d.kind = static_cast<int>(k);
        // Any item matches at 3; one with a reference moves to 4, so plainItem must be set before
        // this loop.
        if (d.kind == 3 && !d.plainItem) d.kind = 4;
        d.caption = KXSB_NODE_CAPTIONS[static_cast<std::size_t>(d.kind)];
        return d;
    }
    return std::nullopt;
}

}  // namespace kx
