/*
 * Checks, without opening a window, the rules behind the question composition lists: which rows
 * each browser offers, when rows may be added, moved or deleted, and how a finished composition is
 * stored. Rows are plain strings and selections are lists of row indexes, so most cases need
 * nothing but vectors. Only the cases about default items use a TestDocument, which supplies the
 * app state, document and profile they read or change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/test_document.h"
#include "questions/question_composition.h"
#include "text/cp932.h"

namespace kx {
namespace {

using testing::TestDocument;

// The kind indexes the table directly, so it must be one of the ITEM_ constants.
const std::string& Name(int kind) { return ITEM_KIND_NAMES[kind]; }

TEST(QuestionComposition, ItemListFollowsTheBrowser) {
    const std::vector<std::string> ie = QuestionItemRows(BROWSER_IE);
    const std::vector<std::string> nn = QuestionItemRows(BROWSER_NETSCAPE);
    // The sizes are asserted because the fixed indexes below, up to 11 and 10, would read past the
    // end of a shorter list.
    ASSERT_EQ(ie.size(), 12u);
    ASSERT_EQ(nn.size(), 11u);
    EXPECT_EQ(ie[2], AnswerRowText());
    // The row is converted before the comparison because the literal is UTF-8; the cast is needed
    // where u8 literals are char8_t.
    EXPECT_EQ(ToUtf8(AnswerRowText()), reinterpret_cast<const char*>(u8"解答*"));
    EXPECT_EQ(ie[11], Name(ITEM_CONTROL));
    EXPECT_EQ(nn[10], Name(ITEM_LINK));
}

TEST(QuestionComposition, DefaultItemsLeaveOutWhatTheBrowserCannotShow) {
    TestDocument t;
    t.app.m_nDefaultItemCount = 3;
    t.app.m_defaultItemKinds[0] = ITEM_CONTROL;
    t.app.m_defaultItemKinds[1] = ITEM_ANSWER;
    t.app.m_defaultItemKinds[2] = ITEM_IMAGE;
    // Of control, answer and image, Netscape loses the control; the other two keep their order,
    // and the answer comes back as its marked row text.
    EXPECT_EQ(DefaultCompositionRows(t.app, BROWSER_NETSCAPE),
              (std::vector<std::string>{AnswerRowText(), Name(ITEM_IMAGE)}));
    EXPECT_EQ(DefaultCompositionRows(t.app, BROWSER_IE).size(), 3u);
}

TEST(QuestionComposition, TheAnswerIsAddedOnce) {
    const std::vector<std::string> items = QuestionItemRows(BROWSER_IE);
    std::vector<std::string> composition;
    // The answer row and 図 selected while the composition holds no answer: both are added.
    EXPECT_TRUE(CanAddItems(items, {3, 2}, composition));
    EXPECT_TRUE(AddItems(items, {3, 2}, composition));
    // Rows arrive in list order, not selection order: {3, 2} puts row 2, the answer, before row 3.
    EXPECT_EQ(composition, (std::vector<std::string>{AnswerRowText(), Name(ITEM_IMAGE)}));
    // Now the same selection may not be added; 図 alone may, even twice.
    EXPECT_FALSE(CanAddItems(items, {2, 3}, composition));
    EXPECT_TRUE(CanAddItems(items, {3}, composition));
    // False does not mean that nothing was added: the size still grows from 2 to 3. The earlier
    // call, which brought in the answer, returned true.
    EXPECT_FALSE(AddItems(items, {3}, composition));
    EXPECT_EQ(composition.size(), 3u);
    EXPECT_FALSE(CanAddItems(items, {}, composition));
    // Deleting the answer allows it again.
    DeleteItems({0}, composition);
    EXPECT_FALSE(HasAnswerRow(composition));
    EXPECT_TRUE(CanAddItems(items, {2}, composition));
}

TEST(QuestionComposition, MovesAndTheirButtons) {
    std::vector<std::string> rows = {"a", "b", "c", "d"};
    // The result is the row's new index, which lets a caller keep the moved row selected.
    EXPECT_EQ(MoveItem(rows, 1, true), 0);
    EXPECT_EQ(rows, (std::vector<std::string>{"b", "a", "c", "d"}));
    EXPECT_EQ(CompositionButtonStates({0}, 4), (CompositionButtons{false, true, true}));
    EXPECT_EQ(MoveItem(rows, 2, false), 3);
    EXPECT_EQ(rows, (std::vector<std::string>{"b", "a", "d", "c"}));
    EXPECT_EQ(CompositionButtonStates({3}, 4), (CompositionButtons{true, false, true}));
    EXPECT_EQ(MoveItem(rows, 3, false), 3);  // the last row stays
    // Several selected rows can be deleted but not moved.
    EXPECT_EQ(CompositionButtonStates({1, 2}, 4), (CompositionButtons{false, false, true}));
    EXPECT_EQ(CompositionButtonStates({}, 4), (CompositionButtons{}));
    // Both indexes refer to the list before the call: from b, a, d, c, rows 1 and 3 are a and c.
    DeleteItems({1, 3}, rows);
    EXPECT_EQ(rows, (std::vector<std::string>{"b", "d"}));
}

TEST(QuestionComposition, KindNamesTakeTheAnswerWithoutItsMark) {
    const std::vector<std::string> rows = {Name(ITEM_SENTENCE), AnswerRowText(), Name(ITEM_CONTROL)};
    EXPECT_EQ(CompositionKindNames(rows, BROWSER_IE),
              (std::vector<std::string>{Name(ITEM_SENTENCE), Name(ITEM_ANSWER), Name(ITEM_CONTROL)}));
    EXPECT_EQ(CompositionKindNames(rows, BROWSER_NETSCAPE),
              (std::vector<std::string>{Name(ITEM_SENTENCE), Name(ITEM_ANSWER)}));
}

TEST(QuestionComposition, InitialCandidateCount) {
    // Above 10 the value is cut to 10 and reported as refused; 0 is raised to 1 without a refusal.
    const struct { int typed; int value; bool refused; } cases[] = {
        {12, 10, true}, {11, 10, true}, {10, 10, false}, {3, 3, false}, {1, 1, false},
        {0, 1, false},  // an answer needs a candidate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const InitialCountCheck check = CheckInitialCandidateCount(c.typed);
        EXPECT_EQ(check.value, c.value);
        EXPECT_EQ(check.refused, c.refused);
    }
}

TEST(QuestionComposition, OkStoresTheSwitchesAndTheDefaultItems) {
    TestDocument t;
    t.Add(ITEM_ROOT, 0);
    t.app.m_nTargetBrowser = BROWSER_NETSCAPE;
    // Cleared after the setup so that the check below sees only what ApplyQuestionLayout does.
    t.doc.SetModifiedFlag(false);
    const std::vector<std::string> names = {Name(ITEM_SENTENCE), Name(ITEM_ANSWER), Name(ITEM_CONTROL), Name(ITEM_HINT)};

    ApplyQuestionLayout(t.doc, {1, 0, 1, 0}, names);
    EXPECT_EQ(ReadQuestionLayoutFlags(t.doc), (QuestionLayoutFlags{1, 0, 1, 0}));
    EXPECT_TRUE(t.doc.IsModified());
    // Four names go in, but the target browser is Netscape, so the control is dropped and the hint
    // moves up to N2. The fallback of -1 exposes a key that was not written.
    EXPECT_EQ(t.profile.GetInt("Default Item", "Count", -1), 3);
    EXPECT_EQ(t.profile.GetInt("Default Item", "N0", -1), ITEM_SENTENCE);
    EXPECT_EQ(t.profile.GetInt("Default Item", "N1", -1), ITEM_ANSWER);
    EXPECT_EQ(t.profile.GetInt("Default Item", "N2", -1), ITEM_HINT);
    EXPECT_EQ(t.app.m_nDefaultItemCount, 3);
    EXPECT_EQ(t.app.m_defaultItemKinds[2], ITEM_HINT);

    // The same switches again leave the document as it was.
    t.doc.SetModifiedFlag(false);
    ApplyQuestionLayout(t.doc, {1, 0, 1, 0}, names);
    EXPECT_FALSE(t.doc.IsModified());
}

}  // namespace
}  // namespace kx
