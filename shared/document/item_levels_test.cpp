// Item levels against the tree their order gives: plain items are mended, a database page's
// subtree lifted under the material, broken containers refused.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "constants/kx_constants.h"
#include "document/item_levels.h"

namespace kx {
namespace {

/// An item list from "kind:level" words: R Root, U Unit, Q Question, s Sentence, a Answer,
/// c Comment.
ItemNodeList Items(const std::string& outline) {
    ItemNodeList items;
    std::istringstream words(outline);
    std::string word;
    while (words >> word) {
        ItemNode node;
        switch (word[0]) {
            case 'R': node.Kind = ITEM_ROOT; break;
            case 'U': node.Kind = ITEM_UNIT; break;
            case 'Q': node.Kind = ITEM_QUESTION; break;
            case 's': node.Kind = ITEM_SENTENCE; break;
            case 'a': node.Kind = ITEM_ANSWER; break;
            // Any letter without a case of its own becomes a comment, so a mistyped kind is not
            // reported.
            default: node.Kind = ITEM_COMMENT; break;
        }
        // The number starts after the letter and the colon: "Q:2" gives level 2. A word with no
        // number there makes stoi throw.
        node.Level = std::stoi(word.substr(2));
        items.push_back(node);
    }
    return items;
}

// The digits are joined without a separator, so the levels in a case must stay between 0 and 9 to
// be told apart.
std::string Levels(const ItemNodeList& items) {
    std::string out;
    for (const ItemNode& node : items) out += std::to_string(node.Level);
    return out;
}

TEST(ItemLevels, PlainItemsAndPageSubtreesAreMendedAndBrokenContainersRefused) {
    struct Case {
        const char* what;
        const char* outline;
        bool consistent;
        int repaired;
        const char* levels;  // after the call, one digit per item
    };
    // In the first database page case the lift is 2 - 1 = 1: the question goes from 2 to 1, its
    // sentence and answer from 3 to 2 and the comment from 7 to 2, four repairs. With "R:0 U:2 c:3
    // U:1" the later unit is no deeper than the first, so nothing is lifted, and the unit at 2
    // finds no container at level 1 above it.
    const Case cases[] = {
        {"a good tree", "R:0 c:1 U:1 Q:2 s:3 a:3 U:2 Q:3 a:4 Q:1 a:2", true, 0, "01123323412"},
        {"an item after a question at its unit's level", "R:0 U:1 Q:2 s:3 c:2 Q:2 a:3", true, 1,
         "0123323"},
        {"items too deep and too shallow", "R:0 c:3 Q:1 s:0 a:7", true, 3, "01122"},
        {"an empty list", "", true, 0, ""},
        {"a database page: one question's subtree at its level in the material",
         "R:0 Q:2 s:3 a:3 c:7", true, 4, "01222"},
        {"a database page of a unit's subtree", "R:0 U:3 Q:4 a:5", true, 3, "0123"},
        {"a unit two levels below the material, then one at level 1", "R:0 U:2 c:3 U:1", false, 0,
         "0231"},
        {"two questions two levels below the material", "R:0 Q:2 a:3 Q:2 a:3", false, 0, "02323"},
        {"a lifted subtree broken inside", "R:0 Q:2 a:3 U:4", false, 0, "0234"},
        {"a plain item before the deep question", "R:0 c:1 Q:2 a:3", false, 0, "0123"},
        {"a question below a question's item", "R:0 Q:1 s:2 Q:3", false, 0, "0123"},
        {"a container at the material's level", "R:0 c:1 U:0", false, 0, "010"},
        {"a second material entry", "R:0 U:1 R:0", false, 0, "010"},
        {"no material entry first", "c:0 R:0", false, 0, "00"},
        {"the material entry below the top", "R:1 c:2", false, 0, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemNodeList items = Items(c.outline);
        const ItemLevelRepair result = RepairItemLevels(items);
        EXPECT_EQ(result.consistent, c.consistent);
        EXPECT_EQ(result.repaired, c.repaired);
        // This is checked for refused lists too: a refusal comes before any level is written, so
        // their rows expect the digits of the outline itself and 0 repairs.
        EXPECT_EQ(Levels(items), c.levels);
    }
}

}  // namespace
}  // namespace kx
