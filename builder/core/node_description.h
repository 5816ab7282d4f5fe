// What the organisation tree shows of one manifest element: its node kind, caption, image and
// label, told from its node-data array.
#pragma once

#include <optional>
#include <string>

#include "node_message_sink.h"

namespace kx {

/// One element of the manifest as a node of the organisation tree. Kinds: 0 manifest,
/// 1 organizations, 2 organization, 3 item without a resource, 4 item with a resource.
struct NodeDescription {
    int kind = 0;
    std::string caption;     ///< CP932, from KXSB_NODE_CAPTIONS
    std::string element;     ///< element 0 of the array
    std::string identifier;  ///< value of the "identifier" attribute, "" when none
    bool plainItem = false;  ///< an "item" without a non-empty "identifierref"

    /// The tree label: the caption, then " [identifier]" when there is one.
    [[nodiscard]] std::string Label() const;
};

/// The description of a node-data array, or nothing for an element of no node kind. Element
/// and attribute names are compared ignoring ASCII case.
[[nodiscard]] std::optional<NodeDescription> DescribeNode(const NodeDataArray& node);

}  // namespace kx
