// Tree edits: the placement rules as a table, moves, copies and pastes with their levels,
// records and database marks, demotion and both kinds of promotion, and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "document/test_document.h"

namespace kx {
namespace {

constexpr int COPY = CKXAuthorDoc::PLACE_COPY;
constexpr int INTO = CKXAuthorDoc::PLACE_INTO;

/// The tree as "name:level" words in list order, e.g. "R:0 c:1 A:1".
std::string Outline(const CKXAuthorDoc& doc) {
    std::string out;
    for (const ItemNode& node : doc.m_items) {
        if (!out.empty()) out += ' ';
        out += node.Name.str() + ":" + std::to_string(node.Level);
    }
    return out;
}

/// The material every test starts from:
///   0 R  Root           7 B    Unit
///   1 c  Comment        8 q2     Question
///   2 A  Unit           9 a2       Answer
///   3 cA   Comment     10 Q3   Question
///   4 q1   Question    11 a3     Answer
///   5 s1     Sentence  12 i3     Image
///   6 a1     Answer
struct TreeFixture {
    testing::TestDocument t;
    CKXAuthorDoc& doc = t.doc;

    TreeFixture() {
        t.Add(ITEM_ROOT, 0, "R");
        t.Add(ITEM_COMMENT, 1, "c");
        t.Add(ITEM_UNIT, 1, "A");
        t.Add(ITEM_COMMENT, 2, "cA");
        t.Add(ITEM_QUESTION, 2, "q1");
        t.Add(ITEM_SENTENCE, 3, "s1");
        t.Add(ITEM_ANSWER, 3, "a1");
        t.Add(ITEM_UNIT, 2, "B");
        t.Add(ITEM_QUESTION, 3, "q2");
        t.Add(ITEM_ANSWER, 4, "a2");
        t.Add(ITEM_QUESTION, 1, "Q3");
        t.Add(ITEM_ANSWER, 2, "a3");
        t.Add(ITEM_IMAGE, 2, "i3");
        doc.m_posCurrentItem = t.At(0);
    }
    static constexpr const char* kStart =
        "R:0 c:1 A:1 cA:2 q1:2 s1:3 a1:3 B:2 q2:3 a2:4 Q3:1 a3:2 i3:2";

    ItemPosition At(int index) { return t.At(index); }
};

TEST(TreeEdits, PlacementRulesByKindOfSourceAndTarget) {
    struct Case {
        const char* what;
        int source, target, flags;
        int offset;  // 0: refused
        int tested;  // what the edit's test mode answers: the offset, unless the document
                     // refuses a tree placed inside itself
    };
    const Case cases[] = {
        {"Root anywhere", 0, 2, 0, 0, 0},
        {"Unit into the Root: behind its items", 7, 0, 0, 2, 2},
        {"Unit into a Unit: behind its items", 7, 2, INTO, 2, 2},
        {"Unit after a Unit: after its subtree", 2, 7, 0, 3, 0},
        {"Unit moved onto the Unit that holds it: stays", 7, 2, 0, 5, 5},
        {"Unit copied onto the Unit that holds it", 7, 2, COPY, 0, 0},
        {"Unit onto itself", 2, 2, 0, 0, 0},
        {"Unit copied into itself", 2, 2, COPY | INTO, 2, 2},
        {"Unit onto a Question", 7, 10, INTO, 0, 0},
        {"Unit onto a property item", 7, 1, 0, 0, 0},
        {"Question into the Root", 10, 0, 0, 2, 2},
        {"Question into a Unit", 10, 2, INTO, 2, 2},
        {"Question after a Unit", 10, 7, 0, 3, 3},
        {"Question after the Unit that holds it", 4, 2, 0, 0, 0},
        {"Question after a Question", 10, 4, 0, 3, 3},
        {"Question copied onto itself: after its subtree", 4, 4, COPY, 3, 3},
        {"Question moved onto itself", 4, 4, 0, 3, 0},
        {"Question onto a property item", 10, 5, 0, 0, 0},
        {"property item onto the Root", 12, 0, 0, 1, 1},
        {"property item onto a Unit", 12, 7, INTO, 1, 1},
        {"property item onto a Question", 12, 4, 0, 1, 1},
        {"property item onto a property item", 12, 6, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TreeFixture f;
        EXPECT_EQ(f.doc.CheckPlacement(f.At(c.source), f.At(c.target), c.flags), c.offset);
        // The test mode of the edit answers the same and changes no place or level.
        EXPECT_EQ(f.doc.MoveOrCopySubtree(f.At(c.source), f.At(c.target), true, c.flags, 0, nullptr),
                  c.tested);
        EXPECT_EQ(Outline(f.doc), TreeFixture::kStart);
    }
}

TEST(TreeEdits, MovesAndCopiesLandAtTheirPlaceAndLevel) {
    struct Case {
        const char* what;
        int source, target, flags, levelDelta;
        int result;  // index of the first placed node
        const char* outline;
    };
    const Case cases[] = {
        {"a Comment on a Question goes first into it", 1, 10, 0, 0, 10,
         "R:0 A:1 cA:2 q1:2 s1:3 a1:3 B:2 q2:3 a2:4 Q3:1 c:2 a3:2 i3:2"},
        {"a Question on a Question follows its last item", 10, 4, 0, 0, 7,
         "R:0 c:1 A:1 cA:2 q1:2 s1:3 a1:3 Q3:2 a3:3 i3:3 B:2 q2:3 a2:4"},
        {"a Unit into the Root goes behind the Root's items", 7, 0, 0, 0, 2,
         "R:0 c:1 B:1 q2:2 a2:3 A:1 cA:2 q1:2 s1:3 a1:3 Q3:1 a3:2 i3:2"},
        {"a Unit copied into itself becomes its first child", 2, 2, COPY | INTO, 0, 4,
         "R:0 c:1 A:1 cA:2 A:2 cA:3 q1:3 s1:4 a1:4 B:3 q2:4 a2:5 q1:2 s1:3 a1:3 B:2 q2:3 a2:4 "
         "Q3:1 a3:2 i3:2"},
        {"a Question copied onto itself lands after itself", 10, 10, COPY, 0, 13,
         "R:0 c:1 A:1 cA:2 q1:2 s1:3 a1:3 B:2 q2:3 a2:4 Q3:1 a3:2 i3:2 Q3:1 a3:2 i3:2"},
        {"a property item on a property item follows it", 12, 5, 0, 0, 6,
         "R:0 c:1 A:1 cA:2 q1:2 s1:3 i3:3 a1:3 B:2 q2:3 a2:4 Q3:1 a3:2"},
        {"a nested Unit promoted onto its parent stays, one level up", 7, 2, 0, 0, 7,
         "R:0 c:1 A:1 cA:2 q1:2 s1:3 a1:3 B:1 q2:2 a2:3 Q3:1 a3:2 i3:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TreeFixture f;
        EXPECT_EQ(f.doc.MoveOrCopySubtree(f.At(c.source), f.At(c.target), false, c.flags,
                                          c.levelDelta, nullptr),
                  c.result);
        EXPECT_EQ(Outline(f.doc), c.outline);
    }
}

TEST(TreeEdits, DemotingAUnitMakesItTheLastChildOfItsSiblingInPlace) {
    TreeFixture f;
    // Make B a sibling of A first, then demote it again.
    ASSERT_EQ(f.doc.MoveOrCopySubtree(f.At(7), f.At(2), false, 0, 0, nullptr), 7);
    ItemPosition sibling;
    f.doc.FindSiblingUnit(f.At(7), sibling);
    ASSERT_TRUE(sibling == f.At(2));
    EXPECT_EQ(f.doc.MoveOrCopySubtree(f.At(7), sibling, false, 0, 1, nullptr), 7);
    EXPECT_EQ(Outline(f.doc), TreeFixture::kStart);
}

TEST(TreeEdits, PromotingANestedUnitAdoptsItsFollowingSiblings) {
    testing::TestDocument t;
    t.Add(ITEM_ROOT, 0, "R");
    t.Add(ITEM_UNIT, 1, "A");
    t.Add(ITEM_UNIT, 2, "B");
    t.Add(ITEM_QUESTION, 3, "q1");
    t.Add(ITEM_QUESTION, 2, "q2");
    t.Add(ITEM_UNIT, 2, "C");
    ItemPosition parent;
    t.doc.FindParentUnit(t.At(2), parent);
    EXPECT_EQ(t.doc.MoveOrCopySubtree(t.At(2), parent, false, 0, 0, nullptr), 2);
    EXPECT_EQ(Outline(t.doc), "R:0 A:1 B:1 q1:2 q2:2 C:2");
}

TEST(TreeEdits, PromotingAUnitUnderTheRootLiftsItsContent) {
    testing::TestDocument t;
    t.Add(ITEM_ROOT, 0, "R");
    t.Add(ITEM_HINT, 1, "h");
    t.Add(ITEM_UNIT, 1, "A");
    t.Add(ITEM_COMMENT, 2, "c1");
    t.Add(ITEM_COMMENT, 2, "c2");
    t.Add(ITEM_QUESTION, 2, "q");
    t.Add(ITEM_ANSWER, 3, "a");
    t.Add(ITEM_UNIT, 1, "B");
    const int questionRecord = t.At(5)->RecordIndex;
    t.doc.m_posCurrentItem = t.At(2);

    ItemPosition out;
    t.doc.PromoteSubtree(t.At(2), out);
    EXPECT_EQ(Outline(t.doc), "R:0 h:1 c1:1 c2:1 q:1 a:2 B:1");
    ASSERT_TRUE(out.IsNode());
    EXPECT_EQ(out->Name, "q");
    EXPECT_EQ(out->RecordIndex, questionRecord);
    EXPECT_TRUE(t.doc.m_posCurrentItem == out);  // the removed Unit was selected
    EXPECT_EQ(t.doc.m_records.Of<UnitRecord>().size(), 2u);  // records stay

    // A Unit without containers: its items join the Root's, the Root is the one to select.
    t.doc.PromoteSubtree(t.At(6), out);
    EXPECT_EQ(Outline(t.doc), "R:0 h:1 c1:1 c2:1 q:1 a:2");
    EXPECT_TRUE(out == t.At(0));
}

TEST(TreeEdits, MovedAndCopiedQuestionsBecomeNewToTheDatabase) {
    TreeFixture f;
    f.At(10)->DbQuestionId = 41;
    f.At(4)->DbQuestionId = 42;
    f.At(8)->DbQuestionId = 43;
    ItemPosition moved = f.At(10);
    EXPECT_EQ(f.doc.MoveOrCopySubtree(moved, f.At(0), false, 0, 0, nullptr), 2);
    EXPECT_EQ(moved->DbQuestionId, -1);
    EXPECT_EQ(moved->QuestionChanged, 1);
    EXPECT_TRUE(moved == f.At(2));  // the node itself moved: positions held on it stay good

    // Copying a Question marks the source and the copy; Questions inside a copied Unit keep
    // their ids.
    EXPECT_EQ(f.doc.MoveOrCopySubtree(f.At(10), f.At(0), false, COPY, 0, nullptr), 2);
    EXPECT_EQ(f.At(2)->Name, "B");
    EXPECT_EQ(f.At(3)->Name, "q2");
    EXPECT_EQ(f.At(3)->DbQuestionId, 43);
    const int q1 = f.doc.MoveOrCopySubtree(f.At(10), f.At(10), false, COPY, 0, nullptr);
    EXPECT_EQ(f.At(10)->Name, "q1");
    EXPECT_EQ(f.At(10)->DbQuestionId, -1);
    EXPECT_EQ(f.At(q1)->Name, "q1");
    EXPECT_EQ(f.At(q1)->DbQuestionId, -1);
    EXPECT_EQ(f.At(q1)->QuestionChanged, 1);
}

TEST(TreeEdits, ACopyGetsRecordsOfItsOwn) {
    TreeFixture f;
    QuestionRecord question;
    question.Score = 7;
    f.doc.m_records.Of<QuestionRecord>()[1] = question;  // q2
    const auto countersBefore = f.doc.m_nNextRecordIndex;

    EXPECT_EQ(f.doc.MoveOrCopySubtree(f.At(7), f.At(0), false, COPY, 0, nullptr), 2);
    EXPECT_EQ(f.doc.m_nNextRecordIndex[ITEM_UNIT], countersBefore[ITEM_UNIT] + 1);
    EXPECT_EQ(f.doc.m_nNextRecordIndex[ITEM_QUESTION], countersBefore[ITEM_QUESTION] + 1);
    EXPECT_EQ(f.doc.m_nNextRecordIndex[ITEM_ANSWER], countersBefore[ITEM_ANSWER] + 1);
    for (int kind : {ITEM_UNIT, ITEM_QUESTION, ITEM_ANSWER}) {
        EXPECT_EQ(f.doc.m_records.CountOfKind(kind),
                  static_cast<std::size_t>(f.doc.m_nNextRecordIndex[kind]));
    }
    const ItemPosition copy = f.At(3);
    EXPECT_EQ(copy->Name, "q2");
    EXPECT_EQ(copy->RecordIndex, countersBefore[ITEM_QUESTION]);
    QuestionRecord copied;
    f.doc.GetQuestionRecord(copy->RecordIndex, copied);
    EXPECT_EQ(copied.Score, 7);
    ASSERT_EQ(f.At(12)->Name, "a2");
    EXPECT_NE(f.At(4)->RecordIndex, f.At(12)->RecordIndex);
}

TEST(TreeEdits, PastingTheCopyBufferPlacesANewQuestion) {
    TreeFixture f;
    f.At(4)->DbQuestionId = 42;
    ItemNodeList buffer;
    ASSERT_EQ(f.doc.CopySubtree(f.At(4), buffer, false), 3);
    EXPECT_EQ(buffer.front().DbQuestionId, 42);

    // The paste test places nothing and leaves the buffer as it is.
    EXPECT_EQ(f.doc.MoveOrCopySubtree(ItemPosition::Begin(buffer), f.At(10), true, COPY, 0, nullptr), 3);
    EXPECT_EQ(buffer.front().DbQuestionId, 42);
    EXPECT_EQ(Outline(f.doc), TreeFixture::kStart);

    // The pasted Question is new to the database.
    EXPECT_EQ(f.doc.MoveOrCopySubtree({}, f.At(10), false, COPY, 0, &buffer), 13);
    EXPECT_EQ(Outline(f.doc), std::string(TreeFixture::kStart) + " q1:1 s1:2 a1:2");
    EXPECT_EQ(f.At(13)->DbQuestionId, -1);
    EXPECT_EQ(f.At(13)->QuestionChanged, 1);
    EXPECT_EQ(f.At(10)->QuestionChanged, 1);  // the target's question gained items
    EXPECT_NE(f.At(14)->RecordIndex, f.At(5)->RecordIndex);
    EXPECT_EQ(buffer.size(), 3u);  // the buffer stays for the next paste

    // A node of the buffer cannot be moved into the tree, only copied.
    EXPECT_EQ(f.doc.MoveOrCopySubtree(ItemPosition::Begin(buffer), f.At(10), false, 0, 0, nullptr), -1);
    EXPECT_EQ(buffer.size(), 3u);
    EXPECT_EQ(f.doc.m_items.size(), 16u);

    // A list that may not go there is refused with -1 and nothing changes.
    EXPECT_EQ(f.doc.MoveOrCopySubtree({}, f.At(5), false, COPY, 0, &buffer), -1);
    EXPECT_EQ(f.doc.m_items.size(), 16u);
}

TEST(TreeEdits, OnlyARealMoveOrCopyMarksQuestionsChanged) {
    // What the tree view tests while an item is dragged, and drops that are refused, leave
    // every question as it was and the document unmodified.
    TreeFixture f;
    f.At(10)->DbQuestionId = 9;
    f.doc.SetModifiedFlag(false);
    const auto records = f.doc.m_nNextRecordIndex;
    EXPECT_EQ(f.doc.MoveOrCopySubtree(f.At(10), f.At(5), true, 0, 0, nullptr), 0);
    EXPECT_EQ(f.doc.MoveOrCopySubtree(f.At(11), f.At(5), true, COPY, 0, nullptr), 1);
    EXPECT_EQ(f.doc.MoveOrCopySubtree(f.At(10), f.At(0), true, 0, 0, nullptr), 2);
    EXPECT_EQ(f.doc.MoveOrCopySubtree(f.At(10), f.At(5), false, 0, 0, nullptr), 10);  // refused
    for (const ItemNode& node : f.doc.m_items) {
        SCOPED_TRACE(node.Name.str());
        EXPECT_EQ(node.QuestionChanged, 0);
    }
    EXPECT_EQ(f.At(10)->DbQuestionId, 9);
    EXPECT_EQ(f.doc.m_nNextRecordIndex, records);
    EXPECT_EQ(Outline(f.doc), TreeFixture::kStart);
    EXPECT_FALSE(f.doc.IsModified());

    // The drop itself marks the question the answer leaves and the one it joins.
    EXPECT_EQ(f.doc.MoveOrCopySubtree(f.At(11), f.At(5), false, COPY, 0, nullptr), 6);
    EXPECT_EQ(f.At(4)->QuestionChanged, 1);   // the target's question
    EXPECT_EQ(f.At(11)->QuestionChanged, 1);  // the source's (Q3, one further down now)
    EXPECT_EQ(f.At(11)->DbQuestionId, 9);     // items placed: the question keeps its id
}

TEST(TreeEdits, TheDocumentRefusesPlacingATreeInsideItself) {
    struct Case {
        const char* what;
        int source, target, flags;
    };
    const Case cases[] = {
        {"a Question moved onto itself", 4, 4, 0},
        {"a Unit moved into itself", 2, 2, INTO},
        {"a property item moved onto itself", 5, 5, 0},
        {"a Unit moved into its child Unit", 2, 7, INTO},
        {"a Unit copied into its child Unit", 2, 7, COPY | INTO},
        {"a Question moved onto its own item", 4, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TreeFixture f;
        EXPECT_EQ(f.doc.MoveOrCopySubtree(f.At(c.source), f.At(c.target), true, c.flags, 0, nullptr), 0);
        EXPECT_EQ(f.doc.MoveOrCopySubtree(f.At(c.source), f.At(c.target), false, c.flags, 0, nullptr),
                  c.source);
        EXPECT_EQ(Outline(f.doc), TreeFixture::kStart);
        EXPECT_EQ(f.doc.m_records.CountOfKind(ITEM_UNIT), 2u);
    }
}

TEST(TreeEdits, ACopyThatCannotHaveItsRecordsIsWithdrawnWhole) {
    TreeFixture f;
    f.doc.m_pfnNewRecord[ITEM_ANSWER] = nullptr;  // no Answer record can be made
    EXPECT_EQ(f.doc.MoveOrCopySubtree(f.At(4), f.At(10), false, COPY, 0, nullptr), -1);
    EXPECT_EQ(Outline(f.doc), TreeFixture::kStart);
    // A move needs no new record.
    EXPECT_EQ(f.doc.MoveOrCopySubtree(f.At(4), f.At(10), false, 0, 0, nullptr), 10);
}

}  // namespace
}  // namespace kx
