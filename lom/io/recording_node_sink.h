// A window stand-in for tests: records every node message and answers as the test says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "node_message_sink.h"

namespace kx {

/// One message as the window received it.
struct RecordedNodeMessage {
    void* window = nullptr;
    unsigned message = 0;
    std::uintptr_t wParam = 0;
    NodeDataArray node;       // empty for the end of a series
    bool seriesEnd = false;
    std::uint16_t count = 0;  // lParam of the end of a series

    [[nodiscard]] const std::string& Name() const {
        static const std::string none;
        return node.empty() ? none : node[0];
    }
};

/// Records the messages; `answer` (0 when unset) gives the window's answer to each, with the
/// message's place in the record.
class RecordingNodeSink final : public NodeMessageSink {
public:
    std::vector<RecordedNodeMessage> messages;
    std::function<std::intptr_t(const RecordedNodeMessage&, std::size_t)> answer;

    std::intptr_t SendNodeData(void* window, unsigned message, std::uintptr_t wParam,
                               const NodeDataArray& node) override {
        return Record({window, message, wParam, node, false, 0});
    }
    std::intptr_t SendSeriesEnd(void* window, unsigned message, std::uint16_t count) override {
        return Record({window, message, 0x7FFFFFFF, {}, true, count});
    }

    /// The names of the recorded messages, "<end n>" for the end of a series.
    [[nodiscard]] std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const RecordedNodeMessage& m : messages) {
            names.push_back(m.seriesEnd ? "<end " + std::to_string(m.count) + ">" : m.Name());
        }
        return names;
    }

private:
    std::intptr_t Record(RecordedNodeMessage m) {
        messages.push_back(std::move(m));
        return answer ? answer(messages.back(), messages.size() - 1) : 0;
    }
};

}  // namespace kx
