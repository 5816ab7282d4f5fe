/*
 * Runs the cloze build on small in-memory trees and compares the resulting node list and records
 * with expected ones. The tests put a text and blanks into the application object, mostly through
 * AddClozeItem, call InsertClozeQuestions and then read records back by the node's place in the
 * list. They cover both kinds of insertion point, both answer forms, the refusals and the escaping
 * of CP932 text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/test_document.h"
#include "questions/cloze_builder.h"
#include "questions/cloze_rules.h"
#include "text/cp932.h"

namespace kx {
namespace {

using testing::TestDocument;

std::string Cp(const char8_t* text) { return Cp932Literal(text); }

/// Kind and level of a node, and whether it was named by the author.
struct Shape {
    int kind;
    int level;
    // The default lets expected rows for sentences and answers leave the value out; it is still
    // compared, as 0.
    int namedByUser = 0;
    friend bool operator==(const Shape&, const Shape&) = default;
};
// Lets a failed comparison print the shapes as numbers.
std::ostream& operator<<(std::ostream& os, const Shape& s) {
    return os << "{" << s.kind << ", " << s.level << ", " << s.namedByUser << "}";
}

std::vector<Shape> Shapes(const TestDocument& t) {
    std::vector<Shape> shapes;
    for (const ItemNode& node : t.doc.m_items) shapes.push_back({node.Kind, node.Level, node.NamedByUser});
    return shapes;
}

/// The cloze data of 首都は東京、州都はボストンです。 with the blanks 東京 and ボストン (added in
/// the reverse order), combo boxes; ボストン has a second candidate ニューヨーク.
void SetCapitals(CKXAuthorApp& app) {
    app.m_strClozeText = Cp(u8"首都は東京、州都はボストンです。");
    std::vector<ClozeRange> page;
    // Added back to front, so the build has to sort them. An ASSERT in a helper leaves only the
    // helper; the calling test goes on.
    for (const ClozeRange range : {ClozeRange{9, 13}, ClozeRange{3, 5}}) {
        ASSERT_FALSE(AddClozeItem(app, page, range));
        page.push_back(range);
    }
    // Index 0 is ボストン, the blank added first, not the first one in the text.
    ASSERT_FALSE(AddClozeCandidate(app.m_clozeItems[0], Cp(u8"ニューヨーク")));
}

std::string SentenceText(TestDocument& t, int index) {
    SentenceRecord record;
    // index is the place in the whole node list, counted from 0 at the root; the node then leads
    // to its record.
    t.doc.GetSentenceRecord(t.At(index)->RecordIndex, record);
    return record.Text;
}

AnswerRecord Answer(TestDocument& t, int index) {
    AnswerRecord record;
    t.doc.GetAnswerRecord(t.At(index)->RecordIndex, record);
    return record;
}

TEST(ClozeBuilder, TheWorkedExampleUnderAUnit) {
    TestDocument t;
    t.Add(ITEM_ROOT, 0);
    const ItemPosition unit = t.Add(ITEM_UNIT, 1);
    t.Add(ITEM_QUESTION, 2);
    // A sibling behind the chosen unit: the new questions must land before it, at the end of the
    // unit's subtree.
    t.Add(ITEM_UNIT, 1);
    SetCapitals(t.app);
    // Cleared after the setup, so that the flag found set below comes from the build.
    t.doc.SetModifiedFlag(false);
    t.app.m_bAutoPreview = 1;

    ItemPosition last;
    ASSERT_EQ(InsertClozeQuestions(t.doc, unit, &last), 0);
    // Indexes 3 to 9 are new: the first question has sentence, answer, sentence; the second has no
    // leading sentence, because the text between the blanks already stands at index 6.
    EXPECT_EQ(Shapes(t), (std::vector<Shape>{{ITEM_ROOT, 0}, {ITEM_UNIT, 1}, {ITEM_QUESTION, 2},
                                             {ITEM_QUESTION, 2, 0}, {ITEM_SENTENCE, 3}, {ITEM_ANSWER, 3},
                                             {ITEM_SENTENCE, 3}, {ITEM_QUESTION, 2, 1}, {ITEM_ANSWER, 3},
                                             {ITEM_SENTENCE, 3}, {ITEM_UNIT, 1}}));
    EXPECT_EQ(last, t.At(7));
    EXPECT_EQ(t.At(3)->Expanded, 1);
    EXPECT_TRUE(t.At(7)->Name.empty());
    EXPECT_TRUE(t.doc.IsModified());
    EXPECT_EQ(t.app.m_bAutoPreview, 1);

    QuestionRecord first, second;
    t.doc.GetQuestionRecord(t.At(3)->RecordIndex, first);
    t.doc.GetQuestionRecord(t.At(7)->RecordIndex, second);
    EXPECT_EQ(first.LineBreakAfter, 1);
    EXPECT_EQ(second.LineBreakAfter, 0);

    EXPECT_EQ(SentenceText(t, 4), Cp(u8"首都は"));
    EXPECT_EQ(SentenceText(t, 6), Cp(u8"、州都は"));
    // The last sentence runs from the end of the last blank to the end of the text, positions 13
    // to 16.
    EXPECT_EQ(SentenceText(t, 9), Cp(u8"です。"));
    SentenceRecord closing;
    t.doc.GetSentenceRecord(t.At(9)->RecordIndex, closing);
    EXPECT_EQ(closing.LineBreakAfter, 1);
    EXPECT_EQ(closing.Vertical.Height, 50);
    SentenceRecord opening;
    t.doc.GetSentenceRecord(t.At(4)->RecordIndex, opening);
    EXPECT_EQ(opening.LineBreakAfter, 0);

    const AnswerRecord tokyo = Answer(t, 5);
    EXPECT_EQ(tokyo.AnswerKind, ANSWER_COMBOBOX);
    EXPECT_EQ(tokyo.CandidateCount, 1);
    EXPECT_EQ(tokyo.CandidateText[0][0], Cp(u8"東京"));
    EXPECT_EQ(tokyo.Correct[0], 1);
    EXPECT_EQ(tokyo.LineBreakAfter, 0);
    const AnswerRecord boston = Answer(t, 8);
    EXPECT_EQ(boston.CandidateCount, 2);
    EXPECT_EQ(boston.CandidateText[1][0], Cp(u8"ニューヨーク"));
    // Slot 0 holds the word itself, put there when the blank was added.
    EXPECT_EQ(boston.Correct[0], 1);
    EXPECT_EQ(boston.Correct[1], 0);

    // One undo takes the whole build away.
    t.doc.Undo();
    // The four nodes of the setup remain.
    EXPECT_EQ(t.doc.m_items.size(), 4u);
}

TEST(ClozeBuilder, QuestionsFollowASelectedQuestionInBlankOrder) {
    TestDocument t;
    t.Add(ITEM_ROOT, 0);
    const ItemPosition question = t.Add(ITEM_QUESTION, 1);
    t.Add(ITEM_ANSWER, 2);
    t.Add(ITEM_QUESTION, 1);
    // A blank at the very start and one at the very end, free input.
    t.app.m_strClozeText = "a & <b> \"c\"";
    // The text has 11 characters, so 10-11 is the closing quote and 0-1 the letter a. The second
    // call is given the range already taken, as the wizard page does.
    ASSERT_FALSE(AddClozeItem(t.app, {}, {10, 11}));
    ASSERT_FALSE(AddClozeItem(t.app, {{10, 11}}, {0, 1}));
    t.app.m_bClozeFreeInput = 1;

    ItemPosition last;
    ASSERT_EQ(InsertClozeQuestions(t.doc, question, &last), 0);
    // The selected question keeps its answer, and the new ones follow that subtree on the same
    // level. A blank at position 0 leaves no text before it, so neither has a leading sentence.
    EXPECT_EQ(Shapes(t), (std::vector<Shape>{{ITEM_ROOT, 0}, {ITEM_QUESTION, 1}, {ITEM_ANSWER, 2},
                                             {ITEM_QUESTION, 1, 0}, {ITEM_ANSWER, 2}, {ITEM_SENTENCE, 2},
                                             {ITEM_QUESTION, 1, 1}, {ITEM_ANSWER, 2}, {ITEM_SENTENCE, 2},
                                             {ITEM_QUESTION, 1}}));
    EXPECT_EQ(last, t.At(6));
    EXPECT_EQ(SentenceText(t, 5), "&nbsp;&amp;&nbsp;&lt;b&gt;&nbsp;&quot;c");
    EXPECT_EQ(SentenceText(t, 8), "");  // the text ends with the blank: an empty last sentence
    const AnswerRecord a = Answer(t, 4);
    EXPECT_EQ(a.AnswerKind, ANSWER_FREE_INPUT);
    EXPECT_EQ(a.CandidateCount, 1);
    EXPECT_EQ(a.CandidateText[0][0], "a");
    EXPECT_EQ(a.MaxChars, 1);
    EXPECT_EQ(a.Correct[0], 1);
    EXPECT_EQ(Answer(t, 7).CandidateText[0][0], "\"");  // answers keep their text as typed
}

TEST(ClozeBuilder, ACandidateDifferingOnlyInCaseIsCorrectToo) {
    TestDocument t;
    const ItemPosition root = t.Add(ITEM_ROOT, 0);
    t.app.m_strClozeText = "in Tokyo.";
    ASSERT_FALSE(AddClozeItem(t.app, {}, {3, 8}));
    ASSERT_FALSE(AddClozeCandidate(t.app.m_clozeItems[0], "TOKYO"));
    ASSERT_FALSE(AddClozeCandidate(t.app.m_clozeItems[0], "Kyoto"));
    ASSERT_EQ(InsertClozeQuestions(t.doc, root, nullptr), 0);
    // The nodes are root, question, the sentence with "in " and then the answer, hence index 3.
    const AnswerRecord answer = Answer(t, 3);
    EXPECT_EQ(answer.Correct[0], 1);
    EXPECT_EQ(answer.Correct[1], 1);
    EXPECT_EQ(answer.Correct[2], 0);
}

TEST(ClozeBuilder, OverlappingOrStrayBlanksAreRefusedAndNothingChanges) {
    // In the first case 2 lies before the previous end 4; in the second 20 is beyond the 10
    // characters.
    const struct { const char* name; ClozeRange a, b; } cases[] = {
        {"overlap", {0, 4}, {2, 6}},
        {"outside the text", {0, 2}, {8, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument t;
        const ItemPosition root = t.Add(ITEM_ROOT, 0);
        t.app.m_strClozeText = "abcdefghij";
        for (const ClozeRange range : {c.a, c.b}) {
            ClozeItem item;
            item.CandidateCount = 1;
            item.Start = range.start;
            item.End = range.end;
            // Pushed directly instead of through AddClozeItem, so that the check under test is the
            // builder's own.
            t.app.m_clozeItems.push_back(item);
        }
        t.app.m_nClozeItemCount = 2;
        t.doc.SetModifiedFlag(false);
        EXPECT_EQ(InsertClozeQuestions(t.doc, root, nullptr), 1);
        EXPECT_EQ(t.doc.m_items.size(), 1u);
        // The refusal comes before the snapshot, so there is nothing to undo.
        EXPECT_EQ(t.doc.m_nUndoCount, 0);
        EXPECT_FALSE(t.doc.IsModified());
        ASSERT_FALSE(t.host.calls.empty());
        EXPECT_EQ(t.host.calls.back().text, ClozeItemsOverlapMessage());
    }
}

TEST(ClozeBuilder, EscapeKeepsTwoByteCharacters) {
    // Two-byte characters and line breaks pass unchanged.
    EXPECT_EQ(EscapeHtmlChars(Cp(u8"表 ソ<")), Cp(u8"表") + "&nbsp;" + Cp(u8"ソ") + "&lt;");
    EXPECT_EQ(EscapeHtmlChars("a\r\nb"), "a\r\nb");
}

}  // namespace
}  // namespace kx
