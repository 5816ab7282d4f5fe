// The rules of the answer's settings dialogs without a window: the comment HTML composed from
// its elements and the element edits that keep each element's strings with it; the correct
// orders' checks and the connective's room; the matching combinations' keys, labels and limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "forms/answer_comment_rules.h"
#include "forms/order_matching_rules.h"
#include "text/cp932.h"

namespace kx {
namespace {

// Takes the UTF-8 literal to the CP932 bytes that the rules return, so that messages and labels
// compare byte for byte.
std::string J(const char8_t* utf8) { return Cp932Literal(utf8); }

// References into the table of kind names: the lists built from them hold exactly the names by
// which the rules tell the kinds apart.
const std::string& TEXT = COMMENT_ELEMENT_KIND_NAMES[COMMENT_ELEMENT_TEXT];
const std::string& IMAGE = COMMENT_ELEMENT_KIND_NAMES[COMMENT_ELEMENT_IMAGE];
const std::string& LINK = COMMENT_ELEMENT_KIND_NAMES[COMMENT_ELEMENT_LINK];
const std::string& BREAK = COMMENT_ELEMENT_KIND_NAMES[COMMENT_ELEMENT_BREAK];

/// Row 1 of a record with the elements names.
AnswerRecord WithElements(const std::vector<std::string>& names) {
    // The strings are still empty when StoreCommentElements composes the HTML, so a test that
    // fills slots afterwards must compose again before it looks at CommentHtml.
    AnswerRecord record;
    record.CandidateCount = 3;
    StoreCommentElements(record, 1, names);
    return record;
}

TEST(CommentHtml, ElementsComposeInOrderWithoutAnythingBetween) {
    const struct {
        const char* name;
        std::vector<std::string> elements;
        std::vector<std::string> texts, images, linkNames, linkUrls;
        std::string html;
    } cases[] = {
        {"no elements", {}, {}, {}, {}, {}, ""},
        {"text ending with a line break, a break, a link",
         {TEXT, BREAK, LINK}, {"Good\r\n"}, {}, {"more"}, {"http://example.com/a?b=1&c"},
         "Good<br><br><a href=\"http://example.com/a?b=1&c\" target=\"_blank\">more</a>"},
        {"two lines; lone CR and LF kept; tags kept", {TEXT}, {"one\r\ntwo\r\n<b>x</b>\ny\rz"}, {}, {}, {},
         "one<br>two<br><b>x</b>\ny\rz"},
        {"strings by ordinal within the kind", {TEXT, IMAGE, TEXT, IMAGE}, {"A", "B"}, {"x.jpg", "y \"q\".png"}, {}, {},
         "A<img border=\"0\" src=\"x.jpg\">B<img border=\"0\" src=\"y \"q\".png\">"},
        {"elements never given strings", {IMAGE, LINK}, {}, {}, {}, {},
         "<img border=\"0\" src=\"\"><a href=\"\" target=\"_blank\"></a>"},
    };
    for (const auto& c : cases) {
        AnswerRecord record = WithElements(c.elements);
        // k is the ordinal within the kind, not the position in the list: in {TEXT, IMAGE, TEXT,
        // IMAGE} the "B" goes to text slot 1 although its element is third.
        for (std::size_t k = 0; k < c.texts.size(); ++k) record.CommentTexts[1][k] = c.texts[k];
        for (std::size_t k = 0; k < c.images.size(); ++k) record.CommentImages[1][k] = c.images[k];
        for (std::size_t k = 0; k < c.linkNames.size(); ++k) record.CommentLinkNames[1][k] = c.linkNames[k];
        for (std::size_t k = 0; k < c.linkUrls.size(); ++k) record.CommentLinkUrls[1][k] = c.linkUrls[k];
        EXPECT_EQ(ComposeCommentHtml(record, 1), c.html) << c.name;
    }
}

TEST(CommentHtml, UnknownKindsAndCountsOutsideTheSlotsAddNothing) {
    AnswerRecord record;
    record.CommentElementCount[0] = 3;
    // Only the first of the three counted kinds is known, so one "<br>" is all that comes out.
    record.CommentElementKinds[0] = {COMMENT_ELEMENT_BREAK, 7, -1};
    EXPECT_EQ(ComposeCommentHtml(record, 0), "<br>");
    record.CommentElementCount[0] = 99;  // a damaged count reads as the 16 slots
    // Slot 15 is the last one a count of 99 may still reach. Its break joins the one in slot 0,
    // and the entries between them add no HTML.
    record.CommentElementKinds[0][15] = COMMENT_ELEMENT_BREAK;
    EXPECT_EQ(ComposeCommentHtml(record, 0), "<br><br>");
    // A row just below or just above the ten rows gives an empty comment instead of indexing
    // outside the arrays.
    EXPECT_EQ(ComposeCommentHtml(record, -1), "");
    EXPECT_EQ(ComposeCommentHtml(record, 10), "");
}

TEST(CommentElements, MovingPastTheSameKindSwapsSlotsAndPastAnotherKindChangesNone) {
    // [text A, image, text B]: B up past the image changes no slot; once more past A swaps them.
    AnswerRecord record = WithElements({TEXT, IMAGE, TEXT});
    record.CommentTexts[1][0] = "A";
    record.CommentTexts[1][1] = "B";
    record.CommentImages[1][0] = "i.jpg";
    std::vector<std::string> names = {TEXT, IMAGE, TEXT};
    // names is the order before the move; the function changes the slots only, and exchanging the
    // entries is left to the caller. B has ordinal 1 among the texts before and after passing the
    // image, so its slot stays right.
    MoveElementStrings(record, 1, names, 2, 1);
    EXPECT_EQ(record.CommentTexts[1][0], "A");
    EXPECT_EQ(record.CommentTexts[1][1], "B");
    names = {TEXT, TEXT, IMAGE};
    // Now both neighbours are texts with ordinals 1 and 0, so slots {"A", "B"} become {"B", "A"}.
    MoveElementStrings(record, 1, names, 1, 0);
    // Two equal names changing places leave the list as it was; only the slots show that the move
    // took place.
    names = {TEXT, TEXT, IMAGE};
    StoreCommentElements(record, 1, names);
    EXPECT_EQ(record.CommentHtml[1], "BA<img border=\"0\" src=\"i.jpg\">");

    // Moving down works from the upper ordinal too; links carry name and target together.
    AnswerRecord links = WithElements({LINK, BREAK, LINK});
    links.CommentLinkNames[1] = {"one", "two"};
    links.CommentLinkUrls[1] = {"u1", "u2"};
    // The list passed in decides, not the kinds stored in the record: there a break stands between
    // the links, and by those kinds nothing would be exchanged.
    MoveElementStrings(links, 1, {LINK, LINK}, 0, 1);
    EXPECT_EQ(links.CommentLinkNames[1][0], "two");
    EXPECT_EQ(links.CommentLinkUrls[1][0], "u2");
    EXPECT_EQ(links.CommentLinkUrls[1][1], "u1");
    const AnswerRecord before = links;
    // Breaks have no slots to exchange; comparing the whole record would also catch a write to
    // another kind's slots.
    MoveElementStrings(links, 1, {BREAK, BREAK}, 0, 1);
    EXPECT_EQ(links, before);
}

TEST(CommentElements, DeletingMovesTheLaterSlotsOfItsKindDown) {
    AnswerRecord record = WithElements({LINK, TEXT, LINK, LINK});
    record.CommentLinkNames[1] = {"a", "b", "c"};
    record.CommentLinkUrls[1] = {"ua", "ub", "uc"};
    record.CommentTexts[1][0] = "t";
    // The list still contains the entry to be deleted, since its ordinal is counted from it. Here
    // that is link 0: {"a", "b", "c"} becomes {"b", "c", ""}, names and targets alike, and the
    // text between the links keeps its slot.
    DeleteElementStrings(record, 1, {LINK, TEXT, LINK, LINK}, 0);
    EXPECT_EQ(record.CommentLinkNames[1][0], "b");
    EXPECT_EQ(record.CommentLinkNames[1][1], "c");
    EXPECT_EQ(record.CommentLinkNames[1][2], "");
    EXPECT_EQ(record.CommentLinkUrls[1][1], "uc");
    EXPECT_EQ(record.CommentLinkUrls[1][2], "");
    EXPECT_EQ(record.CommentTexts[1][0], "t");
    // The last slot is emptied when an element of a full kind goes.
    AnswerRecord full;
    for (auto& slot : full.CommentTexts[0]) slot = "x";
    // Ordinal 3 goes, so slots 4 to 15 move to 3 to 14. Slot 14 now holds what was in 15, and
    // without the emptying the last text would be there twice.
    DeleteElementStrings(full, 0, std::vector<std::string>(16, TEXT), 3);
    EXPECT_EQ(full.CommentTexts[0][14], "x");
    EXPECT_EQ(full.CommentTexts[0][15], "");
}

TEST(CommentElements, ClearingAndCopyingTheFirstRow) {
    AnswerRecord record = WithElements({TEXT, IMAGE});
    record.CommentTexts[1][0] = "t";
    ClearElements(record, 1);
    EXPECT_EQ(record.CommentElementCount[1], 0);
    EXPECT_EQ(record.CommentTexts[1][0], "");
    EXPECT_EQ(record.CommentElementKinds[1][1], 0);

    AnswerRecord copy;
    copy.CandidateCount = 3;
    StoreCommentElements(copy, 0, {TEXT, BREAK});
    copy.CommentTexts[0][0] = "Yes";
    // Storing the elements composed "<br>" alone, as the text was not there yet; composing again
    // gives the "Yes<br>" expected in the copies.
    copy.CommentHtml[0] = ComposeCommentHtml(copy, 0);
    // With three candidates the copy goes to rows 1 and 2; row 3 is the first outside and must
    // keep its own comment.
    copy.CommentHtml[3] = "kept";
    CopyFirstComment(copy);
    for (std::size_t r = 1; r < 3; ++r) {
        EXPECT_EQ(copy.CommentHtml[r], "Yes<br>");
        EXPECT_EQ(copy.CommentElementCount[r], 2);
        EXPECT_EQ(copy.CommentTexts[r][0], "Yes");
    }
    EXPECT_EQ(copy.CommentHtml[3], "kept");
}

TEST(CommentElements, OrdinalsNamesAndUsableRows) {
    const std::vector<std::string> names = {IMAGE, TEXT, IMAGE, BREAK, IMAGE};
    // The images stand at positions 0, 2 and 4 and get ordinals 0, 1 and 2; the text and the break
    // between them are not counted.
    EXPECT_EQ(GetElementOrdinal(names, 0), 0);
    EXPECT_EQ(GetElementOrdinal(names, 2), 1);
    EXPECT_EQ(GetElementOrdinal(names, 4), 2);
    EXPECT_EQ(CommentElementNames(WithElements(names), 1), names);
    AnswerRecord record;
    // Five candidates, so that a result of 1 below can come only from the answer kind.
    record.CandidateCount = 5;
    record.AnswerKind = ANSWER_CHOICE;
    EXPECT_EQ(UsableCommentRows(record), 5);
    for (int kind : {ANSWER_FREE_INPUT, ANSWER_HYPERLINK, ANSWER_NUMERIC_RANGE, ANSWER_ORDER_CHOICE, ANSWER_MATCHING}) {
        record.AnswerKind = kind;
        EXPECT_EQ(UsableCommentRows(record), 1) << kind;
    }
    // The space between the letters stays, and a text of nothing but white space becomes empty.
    EXPECT_EQ(TrimTrailingSpace("a b \r\n\t "), "a b");
    EXPECT_EQ(TrimTrailingSpace(" \r\n"), "");
}

// ---- Orders --------------------------------------------------------------------------------------------

TEST(OrderRules, EachOrderMustPlaceEveryCandidateOnce) {
    // An entry is the candidate's number counted from 1; 0 marks a position not yet filled.
    OrderTable orders{};
    orders[0] = {2, 1, 3};
    orders[1] = {1, 3, 3};
    orders[2] = {1, 0, 1};
    // Only the first order is checked here, so the repeated 3 in the second one does not count.
    EXPECT_EQ(FindOrderProblem(orders, 1, 3), std::nullopt);
    const auto duplicate = FindOrderProblem(orders, 2, 3);
    ASSERT_TRUE(duplicate);
    // The message counts orders from 1 (その2), while the order and position fields are indexes from
    // 0.
    EXPECT_EQ(duplicate->message, J(u8"正解その2に同じ番号を指定している項目があります。"));
    EXPECT_EQ(duplicate->order, 1);
    EXPECT_EQ(duplicate->position, 2);  // the second use
    // With the second order put right, the check gets as far as the third, {1, 0, 1}.
    orders[1] = {1, 2, 3};
    const auto empty = FindOrderProblem(orders, 3, 3);  // the empty position comes before the repeat
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->message, J(u8"正解その3に順番を指定していない項目があります。"));
    EXPECT_EQ(empty->position, 1);
}

TEST(OrderRules, EditingStartsFromTheStoredOrdersWithRemovedCandidatesEmpty) {
    AnswerRecord record;
    record.CandidateCount = 3;
    record.OrderAnswerCount = 2;
    record.OrderPositions[0] = {3, 1, 2, 4};
    record.OrderPositions[1] = {4, 2, 1};
    record.OrderPositions[2] = {1, 2, 3};
    // An entry above the candidate count is read as empty: with three candidates {3, 1, 2, 4}
    // keeps its first three entries and the 4 becomes 0.
    const OrderTable orders = OrdersForEditing(record);
    EXPECT_EQ(orders[0][0], 3);
    EXPECT_EQ(orders[0][3], 0);
    EXPECT_EQ(orders[1][0], 0);  // candidate 4 is gone
    EXPECT_EQ(orders[2][0], 0);  // beyond the stored count
    EXPECT_EQ(OrderCountForEditing(record), 2);
    record.OrderAnswerCount = 0;
    EXPECT_EQ(OrderCountForEditing(record), 1);
    // A count that is too high is not cut to the highest one allowed; like 0 it falls back to a
    // single order.
    record.OrderAnswerCount = 11;
    EXPECT_EQ(OrderCountForEditing(record), 1);
}

TEST(OrderRules, StoringKeepsEntriesOutsideTheOrdersAndCutsTheConnective) {
    AnswerRecord record;
    record.CandidateCount = 2;
    // The nines and eights mark what was stored before. One order of two candidates may overwrite
    // only the first two entries of order 0, so the 5 and the whole second order are not taken
    // over.
    record.OrderPositions[0] = {9, 9, 9};
    record.OrderPositions[1] = {8, 8};
    OrderTable orders{};
    orders[0] = {2, 1, 5};
    orders[1] = {1, 2};
    // 15 double-byte characters (30 bytes) and one more: the 31-byte field keeps the 15.
    std::string connective;
    for (int i = 0; i < 16; ++i) connective += J(u8"→");
    StoreOrders(record, 1, orders, connective, 1);
    EXPECT_EQ(record.OrderAnswerCount, 1);
    EXPECT_EQ(record.OrderPositions[0][0], 2);
    EXPECT_EQ(record.OrderPositions[0][1], 1);
    EXPECT_EQ(record.OrderPositions[0][2], 9);
    EXPECT_EQ(record.OrderPositions[1][0], 8);
    EXPECT_EQ(record.OrderConnective.size(), 30u);
    EXPECT_EQ(record.OrderVertical, 1);
    // The single byte shifts the pairs: 1 + 15 * 2 fills the 31 bytes exactly, while "ab" leaves
    // room for 14 pairs, 30 bytes, as half a character is never kept.
    EXPECT_EQ(ConnectiveFieldText("a" + connective).size(), 31u);
    EXPECT_EQ(ConnectiveFieldText("ab" + connective).size(), 30u);
}

// ---- Matching ----------------------------------------------------------------------------------------

TEST(MatchingRules, KeysAndLabelsOfCombinations) {
    AnswerRecord record;
    record.CandidateCount = 3;
    record.CandidateText[0][0] = J(u8"日本");
    record.CandidateText[0][1] = J(u8"東京");
    record.CandidateText[2][0] = J(u8"フランス");
    record.CandidateText[2][1] = J(u8"パリ");
    // Each group adds two digits, the index of its candidate: 0 and 2 give "0002". The zero in
    // front keeps the pairs aligned for parsing.
    EXPECT_EQ(MakeCombinationKey({0, 2}), "0002");
    EXPECT_EQ(MakeCombinationKey({1, 0, 2}), "010002");
    EXPECT_EQ(ParseCombinationKey("0002", 2), (std::vector<int>{0, 2}));
    // The second pair is incomplete and no number, so its group becomes -1 and the first group is
    // still read.
    EXPECT_EQ(ParseCombinationKey("01x", 2), (std::vector<int>{1, -1}));
    // Each index picks the candidate and its place in the list picks the group's text:
    // CandidateText[0][0] and then CandidateText[2][1].
    EXPECT_EQ(MakeCombinationLabel(record, {0, 2}), J(u8"{日本} - {パリ}"));
    // A candidate removed since the combination was set shows as an empty group.
    EXPECT_EQ(MakeCombinationLabel(record, {5, 0, -1}), J(u8"{} - {東京} - {}"));
}

TEST(MatchingRules, TenCombinationsAtMostAndNoneTwice) {
    // The argument is how many combinations exist before another is added: at 9 the tenth still
    // fits, at 10 it is refused.
    EXPECT_EQ(CombinationLimitRefusal(9), std::nullopt);
    EXPECT_EQ(CombinationLimitRefusal(10), J(u8"正解の組合せは10個まで設定できます。"));
    EXPECT_EQ(CombinationsRefusal({}), J(u8"正解の組合せが設定できていません。"));
    // Labels differing only in the case of ASCII letters count as the same combination.
    EXPECT_EQ(CombinationsRefusal({"{a} - {b}", "{A} - {B}"}), J(u8"同じ正解の組合せがあります。"));
    // Double-byte characters are not folded: ｂ's trail byte is not a letter to change.
    EXPECT_EQ(CombinationsRefusal({J(u8"{Ａ}"), J(u8"{ａ}"), "{x}"}), std::nullopt);

    AnswerRecord record;
    record.MatchCombos[3] = "0101";
    // Twelve keys are more than the ten slots: the first ten are stored, the count says 10, and
    // the older "0101" in slot 3 gives way to the key at that index.
    std::vector<std::string> keys(12, "0000");
    keys[0] = "0102";
    StoreCombinations(record, keys, true);
    EXPECT_EQ(record.MatchComboCount, 10);
    EXPECT_EQ(record.MatchCombos[0], "0102");
    EXPECT_EQ(record.MatchCombos[3], "0000");
    EXPECT_EQ(record.MatchAllCombos, 1);
}

}  // namespace
}  // namespace kx
