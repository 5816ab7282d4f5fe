/*
 * Exercises the tree operations of CKXAuthorDoc: counting by level, searching, copying, inserting,
 * moving, erasing and storing nodes. The ItemTreeTest cases start from the fourteen-node material
 * that SetUp builds, and their bare indices refer to it. At looks an index up in the list as it
 * stands at the call, while an ItemPosition held across an edit stays with its node. One test
 * outside the fixture swaps in a record builder that fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/doc_messages.h"
#include "document/kx_author_doc.h"
#include "document/test_document.h"

namespace kx {
namespace {

using testing::TestDocument;
using CallKind = RecordingDocumentHost::CallKind;

/// A material with indents, questions and property items:
///   0 Root            5 . . . Sentence        10 . . . . Answer
///   1 . Comment       6 . . . Answer          11 . Unit "U2"
///   2 . Unit "U1"     7 . . . Image           12 . . Question "Q3"
///   3 . . Comment     8 . . Unit "U1.1"       13 . . . Hint
///   4 . . Question    9 . . . Question "Q2"
class ItemTreeTest : public ::testing::Test {
protected:
    // A node added in the middle would shift the indices the tests use. Record indices run per
    // kind in the order of these calls: Q1, Q2 and Q3 have 0, 1 and 2, and the Answers at 6 and 10
    // have 0 and 1.
    void SetUp() override {
        t.Add(ITEM_ROOT, 0, "root");
        t.Add(ITEM_COMMENT, 1);
        t.Add(ITEM_UNIT, 1, "U1");
        t.Add(ITEM_COMMENT, 2);
        t.Add(ITEM_QUESTION, 2, "Q1");
        t.Add(ITEM_SENTENCE, 3);
        t.Add(ITEM_ANSWER, 3);
        t.Add(ITEM_IMAGE, 3);
        t.Add(ITEM_UNIT, 2, "U1.1");
        t.Add(ITEM_QUESTION, 3, "Q2");
        t.Add(ITEM_ANSWER, 4);
        t.Add(ITEM_UNIT, 1, "U2");
        t.Add(ITEM_QUESTION, 2, "Q3");
        t.Add(ITEM_HINT, 3);
    }

    ItemPosition At(int index) { return t.At(index); }
    CKXAuthorDoc& Doc() { return t.doc; }

    /// The names of the nodes that have QuestionChanged set.
    std::vector<std::string> ChangedQuestions() const {
        std::vector<std::string> names;
        for (const ItemNode& node : t.doc.m_items) {
            if (node.QuestionChanged != 0) names.push_back(node.Name.str());
        }
        return names;
    }

    /// The kinds of the tree in list order.
    std::vector<int> Kinds() const {
        std::vector<int> kinds;
        for (const ItemNode& node : t.doc.m_items) kinds.push_back(node.Kind);
        return kinds;
    }

    TestDocument t;
};

// The expected value is 2 within a Question, 1 within a Unit and 0 at the top. A Unit or Question
// counts as its own container, so U1 gives 1 although it stands under the Root, while a Comment
// takes the kind of its owner.
TEST_F(ItemTreeTest, ContainerKindFollowsTheOwner) {
    struct Case {
        int index;
        int expected;
        const char* what;
    };
    const Case cases[] = {
        {7, 2, "an Image inside a Question"},   {1, 0, "a Comment directly under the Root"},
        {2, 1, "a Unit under the Root"},        {8, 1, "a Unit inside a Unit"},
        {3, 1, "a Comment directly in a Unit"}, {4, 2, "a Question"},
        {10, 2, "an Answer in a nested Question"}, {0, 0, "the Root"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Doc().GetContainerKind(At(c.index)), c.expected);
    }
    EXPECT_EQ(Doc().GetContainerKind(ItemPosition()), 0);
}

// Marking looks outwards from the node, never down into it: the Unit at 2 holds Q1 and Q2, yet
// neither is marked.
TEST_F(ItemTreeTest, MarkingAQuestionChangedReachesTheOwningQuestionOnly) {
    struct Case {
        const char* what;
        int index;  // -1: the null position
        std::vector<std::string> changed;
    };
    const Case cases[] = {
        {"an Answer inside a Question", 6, {"Q1"}},
        {"a Hint inside a Question", 13, {"Q3"}},
        {"a Question itself", 9, {"Q2"}},
        {"a Comment directly in a Unit", 3, {}},
        {"a Comment under the Root", 1, {}},
        {"a Unit", 2, {}},
        {"the Root", 0, {}},
        {"no item", -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one document, so marks left by the case before would show up in this
        // one.
        for (ItemNode& node : Doc().m_items) node.QuestionChanged = 0;
        Doc().MarkQuestionChanged(c.index < 0 ? ItemPosition() : At(c.index));
        EXPECT_EQ(ChangedQuestions(), c.changed);
    }
}

// A subtree ends at the first later node that is not deeper. Q1 at 4, level 2, covers 4 to 7 and
// stops at U1.1, also level 2, giving 4. The count to the parent's end passes siblings and stops
// at a higher level: 4 to 10, ended by U2 at level 1, giving 7.
TEST_F(ItemTreeTest, SubtreeCounts) {
    EXPECT_EQ(Doc().CountSubtreeNodes(At(2)), 9);       // U1 with everything down to index 10
    EXPECT_EQ(Doc().CountNodesToParentEnd(At(2)), 12);  // U1 and U2 with their subtrees
    EXPECT_EQ(Doc().CountSubtreeNodes(At(4)), 4);
    EXPECT_EQ(Doc().CountNodesToParentEnd(At(4)), 7);  // Q1, U1.1 and their subtrees
    EXPECT_EQ(Doc().CountSubtreeNodes(At(7)), 1);
    EXPECT_EQ(Doc().CountSubtreeNodes(At(11)), 3);  // reaches the end of the list
}

TEST_F(ItemTreeTest, LookUpsByKindAndRecordIndex) {
    EXPECT_EQ(Doc().FindItemIndex(ITEM_QUESTION, 1), 9);
    EXPECT_EQ(Doc().FindItemIndex(ITEM_QUESTION, 9), -1);
    ItemPosition found;
    Doc().FindItemPosition(ITEM_ANSWER, 1, found);
    EXPECT_EQ(found, At(10));
    // A failed search here gives the end, not null as FindNextItemOfKind and FindPrevItemOfKind
    // do, so a caller that tests only IsNull would miss it.
    Doc().FindItemPosition(ITEM_ANSWER, 5, found);
    EXPECT_FALSE(found.IsNull());
    EXPECT_TRUE(found.IsEnd());

    EXPECT_EQ(Doc().GetItemIndex(At(13)), 13);
    EXPECT_EQ(Doc().GetItemIndex(ItemPosition()), -1);
    EXPECT_EQ(Doc().GetItemIndex(ItemPosition::End(Doc().m_items)), -1);
    ItemNodeList other;
    Doc().AppendNodeCopy(At(4), other);
    EXPECT_EQ(Doc().GetItemIndex(ItemPosition::Begin(other)), -1);

    EXPECT_EQ(Doc().CountItemsOfKind(ITEM_QUESTION), 3);
    EXPECT_EQ(Doc().CountItemsOfKind(ITEM_KXAFILE), 0);
}

// The search includes the starting node: from Q1 at 4 both directions return 4. To get past a
// match, a caller must start from its neighbour.
TEST_F(ItemTreeTest, NextAndPreviousOfAKindStartAtTheGivenNode) {
    struct Case {
        const char* what;
        bool forwards;
        int kind;
        ItemPosition from;
        ItemPosition expected;
    };
    const Case cases[] = {
        {"next from a Question", true, ITEM_QUESTION, At(4), At(4)},
        {"next from an Image", true, ITEM_QUESTION, At(7), At(9)},
        {"next Root after the Root", true, ITEM_ROOT, At(1), ItemPosition()},
        {"previous from a Question", false, ITEM_QUESTION, At(4), At(4)},
        {"previous from an Image", false, ITEM_QUESTION, At(7), At(4)},
        {"previous Unit from the Root", false, ITEM_UNIT, At(0), ItemPosition()},
        {"previous from the end", false, ITEM_UNIT, ItemPosition::End(Doc().m_items), At(11)},
        {"next from null", true, ITEM_ROOT, ItemPosition(), ItemPosition()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No case expects this starting value, so a search that left out untouched would fail,
        // even where null is expected.
        ItemPosition out = At(5);
        if (c.forwards) {
            Doc().FindNextItemOfKind(c.kind, c.from, out);
        } else {
            Doc().FindPrevItemOfKind(c.kind, c.from, out);
        }
        EXPECT_EQ(out, c.expected);
    }
}

// From U2 the sibling is U1, an earlier Unit of the same level, and not the nearer but deeper
// U1.1. Before each null check out still holds a node from the previous call, so the null must
// have been written.
TEST_F(ItemTreeTest, ParentAndSiblingUnits) {
    ItemPosition out;
    Doc().FindParentUnit(At(9), out);
    EXPECT_EQ(out, At(8));
    Doc().FindParentUnit(At(11), out);
    EXPECT_TRUE(out.IsNull());
    Doc().FindSiblingUnit(At(11), out);
    EXPECT_EQ(out, At(2));
    Doc().FindSiblingUnit(At(8), out);
    EXPECT_TRUE(out.IsNull());
}

// The search covers the whole owner, not just what follows the node: from the Image at 7 it finds
// the Answer at 6. The Hint at 13 belongs to Q3 and is out of reach.
TEST_F(ItemTreeTest, FindsAKindInTheOwnerContainer) {
    ItemPosition out;
    EXPECT_TRUE(Doc().FindItemOfKindInContainer(ITEM_ANSWER, At(7), out));
    EXPECT_EQ(out, At(6));
    EXPECT_FALSE(Doc().FindItemOfKindInContainer(ITEM_HINT, At(7), out));
    EXPECT_TRUE(out.IsNull());
    // The owner of a Comment in a Unit is the Unit, whose subtree holds nested questions.
    EXPECT_TRUE(Doc().FindItemOfKindInContainer(ITEM_ANSWER, At(3), out));
    EXPECT_EQ(out, At(6));
}

TEST_F(ItemTreeTest, CopiesStopAtTheEndOfTheSubtreeOrOfTheList) {
    ItemNodeList out;
    EXPECT_EQ(Doc().CopySubtree(At(11), out, false), 3);
    EXPECT_EQ(out.back().Kind, ITEM_HINT);
    // The result is the length of out after the copy, not the number copied: the 3 nodes of U2 are
    // still there and the Image makes 4.
    EXPECT_EQ(Doc().CopySubtree(At(7), out, false), 4);  // a property item: the one node

    // Within a copy buffer the walk stays in the buffer.
    ItemNodeList buffer;
    // Takes Q1 alone, without its children, hence 1 below where the same question in the document
    // would give 4.
    Doc().AppendNodeCopy(At(4), buffer);
    ItemNodeList fromBuffer;
    EXPECT_EQ(Doc().CopySubtree(ItemPosition::Begin(buffer), fromBuffer, false), 1);

    ItemNodeList children;
    // Only direct children count: the Comment at 3 is no container, and Q2 lies one level deeper,
    // inside U1.1.
    EXPECT_EQ(Doc().CollectChildContainers(At(2), children), 2);
    EXPECT_EQ(children.front().Name, "Q1");
    EXPECT_EQ(children.back().Name, "U1.1");

    ItemNodeList page;
    EXPECT_EQ(Doc().CopySubtreeWithRoot(At(12), page), 3);
    EXPECT_EQ(page.front().Kind, ITEM_ROOT);
}

// With the last argument true, the copy also changes its source: the node in the tree loses its
// database id and is marked, and the copy carries the same values.
TEST_F(ItemTreeTest, CopyAsNewMakesAQuestionNewBeforeCopyingIt) {
    At(9)->DbQuestionId = 17;
    At(4)->DbQuestionId = 18;
    ItemNodeList out;
    Doc().CopySubtree(At(9), out, true);
    EXPECT_EQ(At(9)->DbQuestionId, -1);
    EXPECT_EQ(At(9)->QuestionChanged, 1);
    EXPECT_EQ(out.front().DbQuestionId, -1);
    EXPECT_EQ(out.front().QuestionChanged, 1);

    out.clear();
    Doc().CopySubtree(At(2), out, true);  // a Unit: the questions inside are not touched
    EXPECT_EQ(At(4)->DbQuestionId, 18);
}

TEST_F(ItemTreeTest, InsertBuildsTheRecordAndMarksTheQuestion) {
    const ItemPosition image = At(7);
    ItemNode node;
    node.Kind = ITEM_HINT;
    node.Level = 3;
    node.RecordIndex = Doc().m_nNextRecordIndex[ITEM_HINT]++;
    ItemPosition out;
    // The new node goes before the given one, so the Hint takes index 6 and the Image moves from 7
    // to 8.
    Doc().InsertItemNode(At(6), node, out);

    ASSERT_TRUE(out.IsNode());
    EXPECT_EQ(Doc().GetItemIndex(out), 6);
    EXPECT_EQ(Doc().m_records.CountOfKind(ITEM_HINT), 2u);
    EXPECT_EQ(ChangedQuestions(), std::vector<std::string>{"Q1"});
    EXPECT_EQ(image->Kind, ITEM_IMAGE);  // a held position survives the insert
    EXPECT_EQ(Doc().GetItemIndex(image), 8);
}

// The list grows from 14 to 15 nodes but the Root records stay at 1, so inserting this kind adds
// no record.
TEST_F(ItemTreeTest, InsertOfARootLinksTheNodeOnly) {
    ItemNode root;
    root.Kind = ITEM_ROOT;
    ItemPosition out;
    Doc().InsertItemNode(At(1), root, out);
    EXPECT_TRUE(out.IsNode());
    EXPECT_EQ(Doc().m_items.size(), 15u);
    EXPECT_EQ(Doc().m_records.CountOfKind(ITEM_ROOT), 1u);
    EXPECT_TRUE(ChangedQuestions().empty());
}

class DocumentWithFailingBuilder : public CKXAuthorDoc {
public:
    using CKXAuthorDoc::CKXAuthorDoc;
    int FailToBuild(const ItemNode*) { return 1; }
};

TEST(ItemTree, ANodeWhoseRecordCannotBeBuiltIsNotLeftInTheList) {
    MemoryProfile profile;
    RecordingDocumentHost host;
    CKXAuthorApp app(profile, host);
    DocumentWithFailingBuilder doc(app);
    // The table holds pointers to CKXAuthorDoc members, hence the cast. Calling the derived member
    // through it is valid only because doc really is a DocumentWithFailingBuilder. Its nonzero
    // result reports the failure.
    doc.m_pfnNewRecord[ITEM_UNIT] =
        static_cast<CKXAuthorDoc::NewRecordFn>(&DocumentWithFailingBuilder::FailToBuild);

    ItemNode node;
    node.Kind = ITEM_UNIT;
    // Starts as the end, so the null checked below must come from the failed insert.
    ItemPosition out = ItemPosition::End(doc.m_items);
    doc.InsertItemNode(ItemPosition::End(doc.m_items), node, out);

    EXPECT_TRUE(out.IsNull());
    EXPECT_TRUE(doc.m_items.empty());
    const auto messages = host.CallsOf(CallKind::ShowMessage);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, MSG_OUT_OF_MEMORY);
    EXPECT_EQ(messages[0].icon, MessageIcon::Error);
}

// Erasing removes nodes only: 14 become 12, while the three Question records and the counter value
// 3 stay. The next Question therefore gets index 3 and cannot collide with the record of the
// erased one.
TEST_F(ItemTreeTest, AnErasedQuestionKeepsItsRecordAndItsIndex) {
    ItemPosition out;
    Doc().EraseItemNodes(At(12), ItemPosition::End(Doc().m_items), out);
    EXPECT_TRUE(out.IsEnd());
    EXPECT_EQ(Doc().m_items.size(), 12u);
    EXPECT_EQ(Doc().m_records.CountOfKind(ITEM_QUESTION), 3u);
    EXPECT_EQ(Doc().m_nNextRecordIndex[ITEM_QUESTION], 3);

    ItemNode question;
    question.Kind = ITEM_QUESTION;
    question.Level = 2;
    question.RecordIndex = Doc().m_nNextRecordIndex[ITEM_QUESTION]++;
    Doc().InsertItemNode(ItemPosition::End(Doc().m_items), question, out);
    EXPECT_EQ(out->RecordIndex, 3);
    EXPECT_EQ(Doc().m_records.CountOfKind(ITEM_QUESTION), 4u);
}

// The first argument of a move is the node to insert before; the rest name what moves. Marking
// follows the named nodes even when the range is empty: 9 to 9 moves nothing yet marks Q2, and
// erasing 13 to 13 marks Q3.
TEST_F(ItemTreeTest, EmptyMovesAndErasesChangeNothingButStillMark) {
    const std::vector<int> before = Kinds();
    ItemPosition out;
    Doc().MoveItemNode(At(6), At(6));
    EXPECT_EQ(ChangedQuestions(), std::vector<std::string>{"Q1"});
    Doc().MoveItemNode(At(8), At(7));  // before the node after it
    Doc().MoveItemNodes(At(0), At(9), At(9));
    Doc().EraseItemNodes(At(13), At(13), out);
    EXPECT_EQ(out, At(13));
    EXPECT_EQ(Kinds(), before);
    EXPECT_EQ(ChangedQuestions(), (std::vector<std::string>{"Q1", "Q2", "Q3"}));
}

TEST_F(ItemTreeTest, MovesKeepPositionsAndValues) {
    const ItemPosition hint = At(13);
    // Nodes 11 to 13 land at index 2 and push U1 with its subtree back by three, so the Hint goes
    // from 13 to 4 and Q1 from 4 to 7.
    Doc().MoveItemNodes(At(2), At(11), ItemPosition::End(Doc().m_items));  // U2 before U1
    EXPECT_EQ(Doc().GetItemIndex(hint), 4);
    EXPECT_EQ(At(2)->Name, "U2");
    EXPECT_EQ(Doc().m_items.size(), 14u);

    Doc().MoveItemNode(At(8), At(10));  // the Image of Q1 before its Sentence
    EXPECT_EQ(At(7)->Kind, ITEM_QUESTION);
    EXPECT_EQ(At(8)->Kind, ITEM_IMAGE);
    EXPECT_EQ(At(9)->Kind, ITEM_SENTENCE);

    ItemPosition out;
    Doc().EraseItemNode(At(9), out);
    EXPECT_EQ(out->Kind, ITEM_ANSWER);
    EXPECT_EQ(Doc().GetItemIndex(hint), 4);
}

TEST_F(ItemTreeTest, StoringANodeMarksItOnlyWhileChangesAreMarked) {
    ItemNode node;
    Doc().GetItemNode(At(4), node);
    node.Name = "renamed";
    node.Expanded = 1;
    Doc().SetItemNode(At(4), node);
    EXPECT_EQ(*At(4), node);
    EXPECT_EQ(At(4)->QuestionChanged, 0);
    EXPECT_FALSE(Doc().IsModified());

    Doc().m_bMarkChanges = 1;
    // Storing a node's own value still marks it: with m_bMarkChanges set, the store itself counts
    // as the change.
    Doc().SetItemNode(At(9), *At(9));
    EXPECT_EQ(At(9)->QuestionChanged, 1);
    EXPECT_TRUE(Doc().IsModified());
}

}  // namespace
}  // namespace kx
