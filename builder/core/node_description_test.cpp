// The organisation tree's node kinds and labels.
#include "node_description.h"

#include <gtest/gtest.h>

#include "text/cp932.h"

namespace kx {
namespace {

// Rows cover mixed-case names, an empty identifierref that keeps kind 3, and nodes without an
// identifier, whose label is the caption alone.
TEST(NodeDescriptionTest, KindsCaptionsAndLabels) {
    struct Case {
        NodeDataArray node;
        int kind;
        const char8_t* label;
    } cases[] = {
        {{"manifest", "", "identifier", "KexomindAuthorManifest"}, 0, u8"マニフェスト [KexomindAuthorManifest]"},
        {{"organizations", "", "default", "B0"}, 1, u8"オーガニゼーションズ"},
        {{"Organization", "", "identifier", "B0"}, 2, u8"オーガニゼーション [B0]"},
        {{"item", "", "identifier", "S100001", "identifierref", ""}, 3, u8"アイテム [S100001]"},
        {{"ITEM", "", "identifier", "S100002", "IdentifierRef", "R_S100002"}, 4, u8"アイテム [S100002]"},
        {{"item", ""}, 3, u8"アイテム"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node[0]);
        const std::optional<NodeDescription> d = DescribeNode(c.node);
        // Ends the test on failure, since the next lines dereference the optional.
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->kind, c.kind);
        // Label returns CP932 bytes, so the UTF-8 literal is converted before comparing.
        EXPECT_EQ(d->Label(), Cp932Literal(c.label));
    }
    // An identifier does not make a node of an unlisted element, and an empty array has no name to
    // read.
    for (const NodeDataArray& none : {NodeDataArray{"metadata", ""}, NodeDataArray{"resource", "", "identifier", "R"},
                                      NodeDataArray{}}) {
        EXPECT_FALSE(DescribeNode(none).has_value());
    }
}

}  // namespace
}  // namespace kx
