// Shared helpers of the LOM and manifest reader tests.
#pragma once

#include <string>
#include <string_view>

#include "kxs_lom_io_app.h"
#include "recording_node_sink.h"

namespace kx::test {

/// The path text (CP932) of a fixture in the test data folder.
[[nodiscard]] std::string FixturePath(std::string_view name);

/// A library state with a recording window.
struct LomIoFixture {
    RecordingNodeSink sink;
    CKXSLomIOApp app{sink};
};

/// The value of the attribute `name` of a node-data array ("" when absent).
[[nodiscard]] std::string AttributeOf(const NodeDataArray& node, std::string_view name);

}  // namespace kx::test
