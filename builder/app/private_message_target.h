// The builder's windows that take its private messages (the manifest reader's node messages
// among them).
#pragma once

#include <cstdint>

#include "node_message_sink.h"

namespace kx::sb {

/// A window of the builder that answers private messages (WM_KXSB_...). For the node messages
/// lParam is the address of the node-data array, valid only during the call; the message that
/// ends a series has wParam 0x7FFFFFFF and the number of arrays of the series in lParam.
class PrivateMessageTarget {
public:
    virtual ~PrivateMessageTarget() = default;
    virtual std::intptr_t OnPrivateMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
};

/// The node-data array of a node message's lParam.
inline const NodeDataArray& NodeDataOf(std::intptr_t lParam) {
    return *reinterpret_cast<const NodeDataArray*>(lParam);
}

}  // namespace kx::sb
