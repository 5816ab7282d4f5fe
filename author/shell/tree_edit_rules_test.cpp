#include "shell/tree_edit_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/test_document.h"

namespace kx {
namespace {

using testing::TestDocument;

/// Root; a comment; unit U1 with a comment, question Q1 (text, answer, click figure, hint) and
/// unit U11 with question Q2 and its answer; question Q3 with a comment.
struct Material : TestDocument {
    Material() {
        Add(ITEM_ROOT, 0, "R");
        Add(ITEM_COMMENT, 1, "c");
        Add(ITEM_UNIT, 1, "U1");
        Add(ITEM_COMMENT, 2, "U1c");
        Add(ITEM_QUESTION, 2, "Q1");
        Add(ITEM_SENTENCE, 3, "Q1s");
        Add(ITEM_ANSWER, 3, "Q1a");
        const ItemPosition figure = Add(ITEM_IMAGE, 3, "Q1i");
        Add(ITEM_HINT, 3, "Q1h");
        Add(ITEM_UNIT, 2, "U11");
        Add(ITEM_QUESTION, 3, "Q2");
        Add(ITEM_ANSWER, 4, "Q2a");
        Add(ITEM_QUESTION, 1, "Q3");
        Add(ITEM_COMMENT, 2, "Q3c");
        ImageRecord image;
        image.ClickAnswer = 1;
        doc.SetImageRecord(figure->RecordIndex, image);
    }

    /// Index of the node named name.
    int Index(const std::string& name) {
        int i = 0;
        for (const ItemNode& node : doc.m_items) {
            if (node.Name.str() == name) return i;
            ++i;
        }
        ADD_FAILURE() << name;
        return 0;
    }
    ItemPosition Named(const std::string& name) { return At(Index(name)); }

    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const ItemNode& node : doc.m_items) out.push_back(node.Name.str() + ":" + std::to_string(node.Level));
        return out;
    }
};

TEST(TreeEditRules, TreeParentsFollowTheListAsTheTreeShowsIt) {
    Material t;
    EXPECT_TRUE(TreeParentOf(t.Named("R")).IsNull());
    EXPECT_EQ(TreeParentOf(t.Named("c")), t.Named("R"));
    EXPECT_EQ(TreeParentOf(t.Named("Q1")), t.Named("U1"));
    EXPECT_EQ(TreeParentOf(t.Named("U11")), t.Named("U1"));
    EXPECT_EQ(TreeParentOf(t.Named("Q1h")), t.Named("Q1"));
    EXPECT_EQ(TreeParentOf(t.Named("Q3")), t.Named("R"));
    EXPECT_TRUE(IsTreeAncestor(t.Named("U1"), t.Named("Q2a")));
    EXPECT_FALSE(IsTreeAncestor(t.Named("R"), t.Named("Q2a")));  // the top item is no ancestor
    EXPECT_FALSE(IsTreeAncestor(t.Named("Q1"), t.Named("Q2")));
    EXPECT_FALSE(IsTreeAncestor(t.Named("U1"), t.Named("U1")));
}

TEST(TreeEditRules, DropTestOfNodesInTheTree) {
    struct Case {
        const char* source;
        const char* target;
        int mode;
        bool allowed;
    };
    const Case cases[] = {
        {"Q1", "Q1", 0, false},   // a move onto itself
        {"Q1", "Q1", 1, true},    // a copy behind its own subtree
        {"Q1s", "Q1s", 1, true},  // a plain item copied behind itself
        {"U1", "U1", 1, false},   // a unit is not copied behind itself ...
        {"U1", "U1", 3, true},    // ... but inside itself
        {"U1", "U11", 0, false},  // into its own subtree
        {"U1", "Q2a", 1, false},
        {"U11", "U1", 0, true},   // a unit moved onto the unit that holds it stays in place
        {"U11", "U1", 1, false},  // a copy of it is refused
        {"Q2", "U1", 0, false},   // a question behind a unit that holds it
        {"Q2", "U1", 2, true},    // inside that unit
        {"U1", "Q3", 0, false},   // a unit on a question
        {"Q3", "R", 0, true},
        {"Q3", "U1c", 0, false},  // a question on a plain item
        {"c", "Q2", 0, true},
        {"c", "Q3c", 1, true},
        {"Q1s", "R", 0, false},   // a question text outside a question
        {"Q1s", "U1", 0, false},
        {"Q1h", "U1c", 0, false},
        {"Q1h", "Q3c", 0, true},
        {"Q1a", "Q1s", 0, true},  // an answer among its siblings
        {"Q1a", "Q1", 0, true},   // onto its question
        {"Q1a", "Q1a", 1, true},  // a copied answer is refused by the drop, not by this test
        {"Q1a", "Q2a", 0, false}, // in another question
        {"Q1a", "Q3c", 0, false},
        {"Q1i", "Q1h", 0, true},  // a click-answer figure among its siblings
        {"Q1i", "Q1h", 1, false}, // never copied
        {"Q1i", "Q3c", 0, false},
    };
    for (const Case& c : cases) {
        Material t;
        SCOPED_TRACE(std::string(c.source) + " on " + c.target + " mode " + std::to_string(c.mode));
        const std::vector<std::string> before = t.Names();
        EXPECT_EQ(CanDropNode(t.doc, t.Named(c.source), t.Named(c.target), c.mode), c.allowed);
        EXPECT_EQ(t.Names(), before);  // a test places nothing
    }
}

TEST(TreeEditRules, CopiedNodesStandOutsideTheTree) {
    Material t;
    ItemNodeList buffer;
    ASSERT_GT(t.doc.CopySubtree(t.Named("U1"), buffer, false), 0);
    const ItemPosition copied = ItemPosition::Begin(buffer);
    // The copy of a unit may go inside the unit it was copied from, or into its own source.
    EXPECT_TRUE(CanDropNode(t.doc, copied, t.Named("U11"), 1));
    EXPECT_TRUE(CanDropNode(t.doc, copied, t.Named("U1"), 1));
    EXPECT_FALSE(CanDropNode(t.doc, copied, t.Named("Q1s"), 1));

    ItemNodeList figure;
    ASSERT_GT(t.doc.CopySubtree(t.Named("Q1i"), figure, false), 0);
    EXPECT_FALSE(CanDropNode(t.doc, ItemPosition::Begin(figure), t.Named("Q1h"), 1));
    ItemNodeList comment;
    ASSERT_GT(t.doc.CopySubtree(t.Named("Q3c"), comment, false), 0);
    EXPECT_TRUE(CanDropNode(t.doc, ItemPosition::Begin(comment), t.Named("Q1h"), 1));
    EXPECT_FALSE(CanDropNode(t.doc, ItemPosition(), t.Named("Q1h"), 1));
}

TEST(TreeEditRules, MovesPastTheNeighbouringSibling) {
    struct Case {
        const char* node;
        bool down;
        bool moved;
        std::vector<std::string> order;  ///< the names that changed place, in their new order
    };
    const std::vector<std::string> unchanged;
    const Case cases[] = {
        {"Q3", false, true, {"R:0", "c:1", "Q3:1", "Q3c:2", "U1:1"}},
        {"U1", true, true, {"R:0", "c:1", "Q3:1", "Q3c:2", "U1:1"}},
        {"U11", false, true, {"R:0", "c:1", "U1:1", "U1c:2", "U11:2", "Q2:3", "Q2a:4", "Q1:2"}},
        {"Q1", true, true, {"R:0", "c:1", "U1:1", "U1c:2", "U11:2", "Q2:3", "Q2a:4", "Q1:2"}},
        {"Q1s", true, true, {"R:0", "c:1", "U1:1", "U1c:2", "Q1:2", "Q1a:3", "Q1s:3"}},
        {"Q1a", false, true, {"R:0", "c:1", "U1:1", "U1c:2", "Q1:2", "Q1a:3", "Q1s:3"}},
        {"c", false, false, unchanged},    // its container is above it
        {"c", true, false, unchanged},     // a container follows it
        {"Q1h", true, false, unchanged},
        {"Q3", true, false, unchanged},    // the last container of the Root
        {"U11", true, false, unchanged},   // the last of its unit
        {"U1", false, false, unchanged},   // a plain item is above it
        {"Q3c", true, false, unchanged},   // the end of the list
    };
    for (const Case& c : cases) {
        Material t;
        SCOPED_TRACE(std::string(c.node) + (c.down ? " down" : " up"));
        const std::vector<std::string> before = t.Names();
        EXPECT_EQ(MoveAmongSiblings(t.doc, t.Named(c.node), c.down), c.moved);
        const std::vector<std::string> after = t.Names();
        if (!c.moved) {
            EXPECT_EQ(after, before);
            continue;
        }
        ASSERT_EQ(after.size(), before.size());
        const std::vector<std::string> head(after.begin(), after.begin() + static_cast<long>(c.order.size()));
        EXPECT_EQ(head, c.order);
    }
}

}  // namespace
}  // namespace kx
