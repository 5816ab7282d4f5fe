// How the manifest reader hands node data to the caller's window: one synchronous message per
// node, answered by the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kx {

/// One node-data array (CP932): element 0 the node's name, element 1 its text, then the name
/// and value of each attribute in order.
using NodeDataArray = std::vector<std::string>;

/// The caller's window as the library reaches it. The library owns every array it sends; it is
/// valid only during the call.
class NodeMessageSink {
public:
    virtual ~NodeMessageSink() = default;
    /// A node message with its wParam (a depth, or a number within a clone series); returns
    /// the window's answer.
    virtual std::intptr_t SendNodeData(void* window, unsigned message, std::uintptr_t wParam,
                                       const NodeDataArray& node) = 0;
    /// The message that ends a clone series (wParam 0x7FFFFFFF, lParam the number of node
    /// messages of the series as a 16-bit value); returns the window's answer.
    virtual std::intptr_t SendSeriesEnd(void* window, unsigned message, std::uint16_t count) = 0;
};

/// A window that answers 0 to every message (goes on, links nothing).
class NeutralNodeMessageSink final : public NodeMessageSink {
public:
    std::intptr_t SendNodeData(void*, unsigned, std::uintptr_t, const NodeDataArray&) override {
        return 0;
    }
    std::intptr_t SendSeriesEnd(void*, unsigned, std::uint16_t) override { return 0; }
};

}  // namespace kx
