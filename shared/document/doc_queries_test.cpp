/*
 * Checks the document's queries on small item trees built node by node in tree order, where the
 * second argument of Add is the level. A new node's record is changed by reading it, editing the
 * copy and storing it back, and the queries then read the stored records through the tree. The
 * fixtures number their nodes from 0 in the order of adding, and the tables use those numbers with
 * At. Selection matters for the null position and for passing over the current figure, so tests
 * that depend on it set it themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/kx_author_doc.h"
#include "document/test_document.h"
#include "text/cp932.h"
#include "text/hex_dump.h"

namespace kx {
namespace {

using testing::ScratchFolder;
using testing::TestDocument;

/// Stores a changed copy of the Answer record of node.
template <class Change>
void ChangeAnswer(TestDocument& t, ItemPosition node, Change change) {
    AnswerRecord answer;
    t.doc.GetAnswerRecord(node->RecordIndex, answer);
    change(answer);
    // The record was read into a copy, so the change reaches the document only through this store.
    t.doc.SetAnswerRecord(node->RecordIndex, answer);
}

// The output kind is written for every answer kind, not just for hyperlinks.
void SetAnswerKind(TestDocument& t, ItemPosition node, std::int32_t kind,
                   std::int32_t linkOutput = LINK_OUTPUT_ANSWER) {
    ChangeAnswer(t, node, [&](AnswerRecord& a) {
        a.AnswerKind = kind;
        a.LinkOutputKind = linkOutput;
    });
}

// The Answers sit under two questions and, one level deeper, in a question inside a Unit, so a
// count that missed nested containers would come out too low.
TEST(AnswerCounts, CountOverEveryAnswerOfTheTree) {
    TestDocument t;
    t.Add(ITEM_ROOT, 0);
    t.Add(ITEM_QUESTION, 1);
    const ItemPosition submit = t.Add(ITEM_ANSWER, 2);
    t.Add(ITEM_QUESTION, 1);
    const ItemPosition linkScore = t.Add(ITEM_ANSWER, 2);
    const ItemPosition linkAnswer = t.Add(ITEM_ANSWER, 2);
    t.Add(ITEM_UNIT, 1);
    t.Add(ITEM_QUESTION, 2);
    const ItemPosition choice = t.Add(ITEM_ANSWER, 3);
    const ItemPosition combo = t.Add(ITEM_ANSWER, 3);

    SetAnswerKind(t, submit, ANSWER_SUBMIT);
    SetAnswerKind(t, linkScore, ANSWER_HYPERLINK, LINK_OUTPUT_SCORE);
    SetAnswerKind(t, linkAnswer, ANSWER_HYPERLINK, LINK_OUTPUT_ANSWER);
    SetAnswerKind(t, choice, ANSWER_CHOICE);
    // Comments on: counted for the choice and the combo box, never for hyperlink or sending.
    for (const ItemPosition p : {submit, linkScore, linkAnswer, choice, combo}) {
        ChangeAnswer(t, p, [](AnswerRecord& a) { a.CommentsEnabled = 1; });
    }
    ChangeAnswer(t, combo, [](AnswerRecord& a) { a.CommentsEnabled = 2; });  // not 1: not on
    // Correct marks: every slot counts, whatever the candidate count; only the value 1 does.
    ChangeAnswer(t, choice, [](AnswerRecord& a) {
        a.CandidateCount = 2;
        a.Correct = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    });
    ChangeAnswer(t, linkAnswer, [](AnswerRecord& a) { a.Correct = {1, 2, -1}; });

    EXPECT_EQ(t.doc.CountOpenScoreAnswers(), 2);
    EXPECT_EQ(t.doc.CountOpenScoreAnswers2(), 2);
    // Only the choice is left: the sending Answer and both hyperlinks are excluded by kind, and
    // the last one holds 2 instead of 1.
    EXPECT_EQ(t.doc.CountFlaggedAnswers(), 1);
    // Three marks from the choice (slots 0, 2 and 9, the last far beyond its two candidates) and
    // one from the hyperlink, whose 2 and -1 do not count.
    EXPECT_EQ(t.doc.CountMarkedCandidates(), 4);
}

TEST(AnswerCounts, SoundsByDisplay) {
    TestDocument t;
    t.Add(ITEM_ROOT, 0);
    t.Add(ITEM_QUESTION, 1);
    // One value twice, one once and one not at all, so the three counts below differ.
    for (const std::int32_t display : {SOUND_DISPLAY_ICON, SOUND_DISPLAY_PANEL, SOUND_DISPLAY_ICON}) {
        const ItemPosition p = t.Add(ITEM_SOUND, 2);
        SoundRecord sound;
        t.doc.GetSoundRecord(p->RecordIndex, sound);
        sound.Display = display;
        t.doc.SetSoundRecord(p->RecordIndex, sound);
    }
    EXPECT_EQ(t.doc.CountSoundItemsWithValue(SOUND_DISPLAY_ICON), 2);
    EXPECT_EQ(t.doc.CountSoundItemsWithValue(SOUND_DISPLAY_PANEL), 1);
    EXPECT_EQ(t.doc.CountSoundItemsWithValue(SOUND_DISPLAY_IMAGE), 0);
}

/// Questions with their direct items:
///   0 Root           4 . . Answer (hyperlink, score output)   8 . . . Answer (choice)
///   1 . Question     5 . Question                             9 . . Answer (free input)
///   2 . . Comment    6 . . Sentence
///   3 . . Answer     7 . Unit
class QuestionFactsTest : public ::testing::Test {
protected:
    // Nodes must be added in exactly this order, since the tests address them by number. The
    // Answer at level 3 follows the Unit at level 1 directly, skipping a level, which puts it
    // outside the Unit's direct items.
    void SetUp() override {
        t.Add(ITEM_ROOT, 0);
        t.Add(ITEM_QUESTION, 1);
        t.Add(ITEM_COMMENT, 2);
        SetAnswerKind(t, t.Add(ITEM_ANSWER, 2), ANSWER_NUMERIC_RANGE);
        SetAnswerKind(t, t.Add(ITEM_ANSWER, 2), ANSWER_HYPERLINK, LINK_OUTPUT_SCORE);
        t.Add(ITEM_QUESTION, 1);
        t.Add(ITEM_SENTENCE, 2);
        t.Add(ITEM_UNIT, 1);
        SetAnswerKind(t, t.Add(ITEM_ANSWER, 3), ANSWER_CHOICE);  // not a direct item
        SetAnswerKind(t, t.Add(ITEM_ANSWER, 2), ANSWER_FREE_INPUT);
    }
    TestDocument t;
};

TEST_F(QuestionFactsTest, TheAnswerAmongTheDirectItems) {
    struct Case {
        int node;
        int answerKind;
        int linkFlag;
    };
    // From node 1 (level 1) the walk takes nodes 2, 3 and 4 at level 2 and ends at node 5. The
    // kind comes from node 3, the first Answer, but the link flag from node 4, because the search
    // for a hyperlink goes on past other kinds. From node 7 the very next node is at level 3, not
    // 2, so the walk ends at once.
    const Case cases[] = {
        {1, ANSWER_NUMERIC_RANGE, LINK_OUTPUT_SCORE},  // past a Comment; the first hyperlink
        {5, -1, 0},                                    // no Answer
        {7, -1, 0},  // the walk stops at the first node at another level: 9 is not reached
        {3, -1, 0},                 // an item has no direct items
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        EXPECT_EQ(t.doc.GetQuestionAnswerKind(t.At(c.node)), c.answerKind);
        EXPECT_EQ(t.doc.GetLinkAnswerFlag(t.At(c.node)), c.linkFlag);
    }
}

TEST_F(QuestionFactsTest, TheNullPositionStandsForTheSelectedItem) {
    // The selection is null as well here, so the replacement position is no node and the search
    // fails before reading anything.
    EXPECT_EQ(t.doc.GetQuestionAnswerKind({}), -1);  // nothing selected
    EXPECT_EQ(t.doc.GetLinkAnswerFlag({}), 0);
    t.doc.m_posCurrentItem = t.At(1);
    EXPECT_EQ(t.doc.GetQuestionAnswerKind({}), ANSWER_NUMERIC_RANGE);
    EXPECT_EQ(t.doc.GetLinkAnswerFlag({}), LINK_OUTPUT_SCORE);
}

TEST_F(QuestionFactsTest, TheScoreUnitOfTheOwningQuestion) {
    QuestionRecord question;
    // Record 0 belongs to node 1, the first question added; the second question keeps its own
    // record and its unit of 0.
    t.doc.GetQuestionRecord(0, question);
    question.ScoreUnit = 1;
    t.doc.SetQuestionRecord(0, question);
    EXPECT_EQ(t.doc.GetQuestionScoreUnit(t.At(1)), 1);  // the question itself
    EXPECT_EQ(t.doc.GetQuestionScoreUnit(t.At(3)), 1);
    // Node 6 lies in the second question, which was not changed, so this shows that the unit comes
    // from the owner and not from the first question.
    EXPECT_EQ(t.doc.GetQuestionScoreUnit(t.At(6)), 0);
    EXPECT_EQ(t.doc.GetQuestionScoreUnit(t.At(8)), -1);  // owned by the Unit
    // The Root and the null position have no question as owner, and both give -1.
    EXPECT_EQ(t.doc.GetQuestionScoreUnit(t.At(0)), -1);
    EXPECT_EQ(t.doc.GetQuestionScoreUnit({}), -1);
}

TEST(AnswerFacts, TextMatchAnswers) {
    struct Case {
        std::int32_t kind;
        std::int32_t containsAll;
        std::int32_t linkOutput;
        bool expected;
    };
    // The first two rows set both other fields to values that would rule out a hyperlink, which
    // shows that these kinds ignore them. The three hyperlink rows then break one condition at a
    // time.
    const Case cases[] = {
        {ANSWER_COMBOBOX, 1, LINK_OUTPUT_SCORE, true},
        {ANSWER_NUMERIC_RANGE, 1, LINK_OUTPUT_SCORE, true},
        {ANSWER_FREE_INPUT, 0, LINK_OUTPUT_SCORE, true},
        {ANSWER_FREE_INPUT, 1, LINK_OUTPUT_ANSWER, false},
        {ANSWER_HYPERLINK, 0, LINK_OUTPUT_ANSWER, true},
        {ANSWER_HYPERLINK, 0, LINK_OUTPUT_SCORE, false},
        {ANSWER_HYPERLINK, 1, LINK_OUTPUT_ANSWER, false},
        {ANSWER_CHOICE, 0, LINK_OUTPUT_ANSWER, false},
        {ANSWER_CLICK, 0, LINK_OUTPUT_ANSWER, false},
        {ANSWER_ORDER_CHOICE, 0, LINK_OUTPUT_ANSWER, false},
        {ANSWER_MATCHING, 0, LINK_OUTPUT_ANSWER, false},
        {ANSWER_SUBMIT, 0, LINK_OUTPUT_ANSWER, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", all " << c.containsAll
                                        << ", output " << c.linkOutput);
        // The query is static and looks only at the record, so no document or tree is needed.
        AnswerRecord answer;
        answer.AnswerKind = c.kind;
        answer.MatchContainsAll = c.containsAll;
        answer.LinkOutputKind = c.linkOutput;
        EXPECT_EQ(CKXAuthorDoc::IsTextMatchAnswer(answer), c.expected);
    }
}

/// A Unit holding a plain figure and a question with a click-answer figure after its Answer:
///   0 Root   1 . Unit   2 . . Image (plain)   3 . . Question   4 . . . Answer
///   5 . . . Image (click answer)   6 . . . Image (click answer)   7 . Question   8 . . Answer
class ClickAnswerImageTest : public ::testing::Test {
protected:
    // Two click-answer figures stand in one question, so that passing over the first still leaves
    // one to find. The second question has none and comes after them, which shows that a search
    // does not look back into earlier containers.
    void SetUp() override {
        t.Add(ITEM_ROOT, 0);
        t.Add(ITEM_UNIT, 1);
        t.Add(ITEM_IMAGE, 2);
        t.Add(ITEM_QUESTION, 2);
        t.Add(ITEM_ANSWER, 3);
        MakeClickAnswer(t.Add(ITEM_IMAGE, 3), "first.png");
        MakeClickAnswer(t.Add(ITEM_IMAGE, 3), "second.png");
        t.Add(ITEM_QUESTION, 1);
        t.Add(ITEM_ANSWER, 2);
    }
    void MakeClickAnswer(ItemPosition node, const char* path) {
        ImageRecord image;
        t.doc.GetImageRecord(node->RecordIndex, image);
        image.ClickAnswer = 1;
        // The path tells the two figures apart when the record is compared.
        image.Path = path;
        t.doc.SetImageRecord(node->RecordIndex, image);
    }
    TestDocument t;
};

TEST_F(ClickAnswerImageTest, IsClickAnswerImageByRecordIndex) {
    // Image records are numbered in the order of adding: 0 is the plain figure of the Unit, 1 and
    // 2 are the click-answer figures.
    EXPECT_FALSE(t.doc.IsClickAnswerImage(0));
    EXPECT_TRUE(t.doc.IsClickAnswerImage(1));
    EXPECT_FALSE(t.doc.IsClickAnswerImage(99));  // no such record
}

TEST_F(ClickAnswerImageTest, FindsTheFigureAnywhereInTheOwnerContainer) {
    struct Case {
        const char* what;
        int node;
        int selected;  ///< -1: nothing selected
        bool skipCurrent;
        int found;     ///< index of the node found; -1: none
    };
    // From node 4 the owner is question 3, and its subtree 4, 5, 6 gives 5 first. From the Unit
    // the walk passes the plain figure 2 and goes down into question 3 to the same node. From node
    // 8 the owner is question 7, whose subtree holds only the Answer.
    const Case cases[] = {
        {"from the Answer, after it", 4, -1, false, 5},
        {"from the question itself", 3, -1, false, 5},
        {"from the Unit, in its nested question", 1, -1, false, 5},
        {"the selected figure is passed over", 4, 5, true, 6},
        {"but only when asked", 4, 5, false, 5},
        {"a question without one", 8, -1, false, -1},
        {"the Root owns everything", 0, -1, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one document, so the selection of the case before has to be replaced or
        // cleared each time.
        t.doc.m_posCurrentItem = c.selected >= 0 ? t.At(c.selected) : ItemPosition();
        ImageRecord out;
        // Marker values: a search that finds nothing must leave both outputs as they were.
        out.Path = "untouched";
        ItemPosition outPos = t.At(0);
        const bool found = t.doc.FindClickAnswerImage(t.At(c.node), c.skipCurrent, &out, &outPos);
        EXPECT_EQ(found, c.found >= 0);
        if (c.found >= 0) {
            EXPECT_EQ(outPos, t.At(c.found));
            EXPECT_EQ(out.Path, c.found == 5 ? "first.png" : "second.png");
        } else {
            EXPECT_EQ(out.Path, "untouched");
            EXPECT_EQ(outPos, t.At(0));
        }
    }
    // Callers that only want to know whether there is a figure pass null for both outputs.
    EXPECT_TRUE(t.doc.FindClickAnswerImage(t.At(4), false, nullptr, nullptr));
    EXPECT_FALSE(t.doc.FindClickAnswerImage({}, false, nullptr, nullptr));
}

TEST(PartsTitle, TheDocumentsTitleAndTheNameWithoutTags) {
    ScratchFolder folder;
    TestDocument t;
    t.doc.SetPathName(folder.MakeFile("unit1.kxa"));
    const std::string of = Cp932Literal(u8"の");
    // Pins the joining word to its two CP932 bytes. The expected titles are built from the same
    // literal as the real ones, so a wrong conversion would otherwise go unnoticed in both.
    ASSERT_EQ(HexDump(of), "82 CC");

    struct Case {
        const char* what;
        std::int32_t kind;
        std::string name;
        bool withTitle;
        std::string expected;
    };
    // Stripping also removes the spaces at both ends but keeps the one inside, so " <i>Part</i> 2
    // " becomes "Part 2". Without the title neither the stripping nor the fallback to the kind's
    // name takes place.
    const Case cases[] = {
        {"a name of tags only gives the kind's name", ITEM_QUESTION, "<b></b>", true,
         "unit1" + of + ITEM_KIND_NAMES[ITEM_QUESTION]},
        {"tags are removed", ITEM_UNIT, " <i>Part</i> 2 ", true, "unit1" + of + "Part 2"},
        {"an empty name", ITEM_SENTENCE, "", true, "unit1" + of + ITEM_KIND_NAMES[ITEM_SENTENCE]},
        {"without the title the name stays as it is", ITEM_QUESTION, "<b>Q</b>", false, "<b>Q</b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemNode node;
        node.Kind = c.kind;
        node.Name = c.name;
        // Text already in the output must be replaced, not added to.
        std::string out = "old";
        t.doc.MakePartsTitle(out, node, c.withTitle);
        EXPECT_EQ(out, c.expected);
    }
    EXPECT_EQ(HexDump(ITEM_KIND_NAMES[ITEM_QUESTION]), "96 E2 91 E8");
}

TEST(MediaFileSize, AsTheProbeFindsIt) {
    ScratchFolder folder;
    // The start of a PNG file: signature, then the image header with 640 x 480.
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) +
                            std::string("\0\0\x02\x80\0\0\x01\xe0", 8);
    // The dimensions are stored with the high byte first: 02 80 is 2 * 256 + 128 = 640 and 01 e0
    // is 256 + 224 = 480. The explicit lengths 16 and 8 keep the zero bytes, at which a plain
    // literal would have been cut.
    EXPECT_EQ(CKXAuthorDoc::GetMediaFileSize(folder.MakeFile("a.png", png)), (PixelSize{640, 480}));
    // A file of an unrecognised format and a missing one give the same result, -1 for both
    // dimensions.
    EXPECT_EQ(CKXAuthorDoc::GetMediaFileSize(folder.MakeFile("a.txt", "text")), (PixelSize{-1, -1}));
    EXPECT_EQ(CKXAuthorDoc::GetMediaFileSize(folder.Text() + "missing.png"), (PixelSize{-1, -1}));
}

}  // namespace
}  // namespace kx
