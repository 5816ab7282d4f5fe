/*
 * Checks the answer form's rules on plain records, without opening a window. Most cases sit on a
 * limit and test the last accepted value beside the first refused one, such as 9999 and 10000
 * points or 900 and 901 marks. Small helpers build the records, and each case makes its own
 * because the candidate-count rule and the clipboard functions change the record passed in. The
 * clipboard case alone needs an application object, built on an in-memory profile and a recording
 * host.
 */
#include "forms/answer_form_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "document/kx_author_app.h"
#include "document/recording_document_host.h"
#include "profile/memory_profile.h"
#include "text/cp932.h"

namespace kx {
namespace {

// The rules return their names and messages in CP932, so expected texts are converted from UTF-8
// before the bytes are compared.
std::string J(const char8_t* utf8) { return Cp932Literal(utf8); }

TEST(AnswerKinds, ListsOfTheTwoBrowsers) {
    EXPECT_EQ(AnswerKindNames(BROWSER_IE).size(), 9u);
    const std::vector<std::string> netscape = AnswerKindNames(BROWSER_NETSCAPE);
    ASSERT_EQ(netscape.size(), 5u);
    EXPECT_EQ(netscape[3], J(u8"数値範囲"));
    EXPECT_EQ(netscape[4], J(u8"回答送信"));
    EXPECT_EQ(AnswerKindAtPosition(BROWSER_NETSCAPE, 3), ANSWER_NUMERIC_RANGE);
    // Position 5 lies inside the table, which has nine places per browser, but this browser fills
    // only 0 to 4. The -1 comes from the table here, and from the range check for position -1 in
    // the next line.
    EXPECT_EQ(AnswerKindAtPosition(BROWSER_NETSCAPE, 5), -1);
    EXPECT_EQ(AnswerKindAtPosition(BROWSER_IE, -1), -1);
    EXPECT_EQ(AnswerKindPosition(BROWSER_NETSCAPE, ANSWER_SUBMIT), 4);
    // A kind that exists but is absent from this browser's list gives -1, so callers must test the
    // result before selecting a list position.
    EXPECT_EQ(AnswerKindPosition(BROWSER_NETSCAPE, ANSWER_HYPERLINK), -1);
    EXPECT_EQ(AnswerKindPosition(BROWSER_IE, ANSWER_MATCHING), 7);
}

TEST(AnswerKinds, LayoutTable) {
    struct Row {
        int kind;
        bool matchRules, maxChars, hyperlink, candidateCount, groups, textArea, comments;
        AnswerKindButton button;
    };
    using B = AnswerKindButton;
    // The values follow the field order of Row: match rules, maximum characters, hyperlink,
    // candidate count, groups, text area, comments, button. A new kind needs a line here as well
    // as its conditions in AnswerLayoutOf.
    const Row rows[] = {
        {ANSWER_COMBOBOX, false, false, false, true, false, false, true, B::None},
        {ANSWER_CHOICE, false, false, false, true, false, false, true, B::None},
        {ANSWER_FREE_INPUT, true, true, false, true, false, false, true, B::None},
        {ANSWER_HYPERLINK, true, false, true, true, false, false, false, B::None},
        {ANSWER_CLICK, false, false, false, true, false, false, true, B::ClickAreas},
        {ANSWER_NUMERIC_RANGE, false, true, false, true, false, false, true, B::None},
        {ANSWER_ORDER_CHOICE, false, false, false, true, false, false, true, B::OrderSettings},
        {ANSWER_MATCHING, false, false, false, true, true, false, true, B::MatchingSettings},
        {ANSWER_SUBMIT, false, false, false, false, false, true, false, B::None},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        const AnswerKindLayout layout = AnswerLayoutOf(row.kind);
        EXPECT_EQ(layout.matchRules, row.matchRules);
        EXPECT_EQ(layout.maxChars, row.maxChars);
        EXPECT_EQ(layout.hyperlink, row.hyperlink);
        EXPECT_EQ(layout.candidateCount, row.candidateCount);
        EXPECT_EQ(layout.groups, row.groups);
        EXPECT_EQ(layout.textArea, row.textArea);
        EXPECT_EQ(layout.commentsToggle, row.comments);
        EXPECT_EQ(layout.button, row.button);
    }
    // 9 is one past the last kind. The candidate count is the telling field, since its condition
    // is "not ANSWER_SUBMIT" and would be true for 9 without the range check.
    EXPECT_FALSE(AnswerLayoutOf(9).candidateCount);
}

TEST(CandidateCount, PutBackAndRowsOfEachKind) {
    EXPECT_EQ(CandidateCountPutBack(12, false), 10);
    // The same 10 is accepted further down without a bound figure, which shows that the flag alone
    // lowers the limit to 9.
    EXPECT_EQ(CandidateCountPutBack(10, true), 9);
    EXPECT_EQ(CandidateCountPutBack(0, false), 1);
    EXPECT_EQ(CandidateCountPutBack(10, false), std::nullopt);
    EXPECT_EQ(CandidateCountPutBack(1, true), std::nullopt);

    // Marks set on rows 0, 1, 3 and 4 before a count of 3 is applied.
    auto marked = [] {
        // Builds a fresh record for each block, since the rule clears and sets marks in place and
        // one block's result would otherwise be the next one's input.
        AnswerRecord record;
        for (int i : {0, 1, 3, 4}) record.Correct[static_cast<std::size_t>(i)] = 1;
        return record;
    };
    {  // choice: marks of rows in use kept, those past the count cleared
        AnswerRecord record = marked();
        const auto rows = ApplyCandidateCountRule(record, ANSWER_CHOICE, 3);
        EXPECT_EQ(record.Correct[0], 1);
        EXPECT_EQ(record.Correct[1], 1);
        EXPECT_EQ(record.Correct[2], 0);
        EXPECT_EQ(record.Correct[3], 0);
        EXPECT_EQ(record.Correct[4], 0);
        // Row 2 is the last one in use and had no mark: it stays unmarked, but the author may mark
        // it. Row 3 had a mark and is now out of use, so it can be neither edited nor marked.
        EXPECT_TRUE(rows[2].inUse && rows[2].correctEnabled && !rows[2].correct);
        EXPECT_FALSE(rows[3].inUse || rows[3].correctEnabled);
    }
    {  // free input: every row in use is correct and no box can be changed
        AnswerRecord record = marked();
        const auto rows = ApplyCandidateCountRule(record, ANSWER_FREE_INPUT, 3);
        for (int i = 0; i < ANSWER_ROWS; ++i) {
            SCOPED_TRACE(i);
            // Row 2 gains a mark it did not have, and rows 3 and 4 lose theirs: for this kind the
            // result depends on the count alone, not on the earlier marks.
            EXPECT_EQ(record.Correct[static_cast<std::size_t>(i)], i < 3 ? 1 : 0);
            EXPECT_EQ(rows[static_cast<std::size_t>(i)].correct, i < 3);
            EXPECT_FALSE(rows[static_cast<std::size_t>(i)].correctEnabled);
        }
    }
    // These kinds end without marks in two ways. The first two clear them outright but keep rows 0
    // to 2 in use for their candidates; ANSWER_SUBMIT has no row in use, and its marks go for that
    // reason.
    for (int kind : {ANSWER_ORDER_CHOICE, ANSWER_MATCHING, ANSWER_SUBMIT}) {
        SCOPED_TRACE(kind);
        AnswerRecord record = marked();
        const auto rows = ApplyCandidateCountRule(record, kind, 3);
        for (std::size_t i = 0; i < ANSWER_ROWS; ++i) {
            EXPECT_EQ(record.Correct[i], 0);
            EXPECT_FALSE(rows[i].correctEnabled);
            EXPECT_EQ(rows[i].inUse, kind != ANSWER_SUBMIT && i < 3);
        }
    }
}

TEST(CountEdits, PutBacks) {
    EXPECT_EQ(GroupCountPutBack(4), 3);
    EXPECT_EQ(GroupCountPutBack(1), 2);
    EXPECT_EQ(GroupCountPutBack(0), 2);  // an empty edit
    EXPECT_EQ(GroupCountPutBack(3), std::nullopt);
    // Both ends are tried because only the lower one is corrected: 999 is returned as acceptable.
    EXPECT_EQ(TextAreaPutBack(0), 1);
    EXPECT_EQ(TextAreaPutBack(999), std::nullopt);
}

// Makes a record of the given kind from triples of row, points and factor, marking each listed row
// as correct. Rows must be 0 to 9, as they index the arrays directly.
AnswerRecord Rows(int kind, std::initializer_list<std::tuple<int, int, double>> correctRows) {
    AnswerRecord record;
    record.AnswerKind = kind;
    // Rows that are not listed need a factor of 1.0 too: the limit check multiplies a typed score
    // by the stored factor even when the row has no mark.
    record.Factor.fill(1.0);
    for (const auto& [row, points, factor] : correctRows) {
        const auto r = static_cast<std::size_t>(row);
        record.Correct[r] = 1;
        record.Points[r] = points;
        record.Factor[r] = factor;
    }
    return record;
}

TEST(AnswerScores, LimitOfTheAnswersPoints) {
    const AnswerRecord record = Rows(ANSWER_FREE_INPUT, {{0, 4000, 1.0}, {1, 4000, 1.0}});
    // Row 2 is unmarked, so leaving it out removes nothing and both rows count: 4000 + 4000.
    // Leaving out row 0 in the next line takes away its own 4000.
    EXPECT_EQ(SumOtherRowPoints(record, 2), 8000);
    EXPECT_EQ(SumOtherRowPoints(record, 0), 4000);
    EXPECT_TRUE(IsRowScoreRefused(record, 2, 2000));   // 10000
    EXPECT_FALSE(IsRowScoreRefused(record, 2, 1999));  // 9999
    // A row that is not marked is checked with its own points all the same.
    AnswerRecord unmarked = record;
    unmarked.Factor[2] = 2.0;
    // 1000 points times the stored factor 2.0 make 2000, and with 8000 from the marked rows the
    // total is 10000. At a factor of 1.0 the same score would be accepted.
    EXPECT_TRUE(IsRowScoreRefused(unmarked, 2, 1000));
    // 9000 + 10 × 100.0 is 10000, one above the limit. A factor of 99.9 adds no more than 999
    // points and stays within it.
    EXPECT_TRUE(IsRowFactorRefused(Rows(ANSWER_COMBOBOX, {{0, 9000, 1.0}, {1, 10, 1.0}}), 1, 100.0));
    EXPECT_FALSE(IsRowFactorRefused(Rows(ANSWER_COMBOBOX, {{0, 9000, 1.0}, {1, 10, 1.0}}), 1, 99.9));
    EXPECT_EQ(PackedDecimalText(FACTOR_PUT_BACK), "1.00");
    // Shows that the whole part may have several digits and that the hundredths are still written
    // as two zeros.
    EXPECT_EQ(PackedDecimalText(100 << 16), "100.00");
}

TEST(AnswerScores, RowScoringAndTheCorrectMarkLimit) {
    AnswerRecord record = Rows(ANSWER_FREE_INPUT, {{0, 3, 1.0}});
    EXPECT_TRUE(IsRowScoringEnabled(record, 0, false, 1));
    EXPECT_TRUE(IsRowScoringEnabled(record, 0, false, -1));  // an answer outside a question
    EXPECT_FALSE(IsRowScoringEnabled(record, 1, false, 1));  // not correct
    EXPECT_FALSE(IsRowScoringEnabled(record, 0, true, 1));   // allocated automatically
    EXPECT_FALSE(IsRowScoringEnabled(record, 0, false, 0));  // the question scores itself
    // Row 0 is still marked and the other arguments are those that passed above, so only this
    // match setting turns the scoring off: the answer is no longer judged by one text.
    record.MatchContainsAll = 1;
    EXPECT_FALSE(IsRowScoringEnabled(record, 0, false, 1));
    EXPECT_FALSE(IsRowScoringEnabled(Rows(ANSWER_CHOICE, {{0, 3, 1.0}}), 0, false, 1));
    AnswerRecord link = Rows(ANSWER_HYPERLINK, {{0, 3, 1.0}});
    EXPECT_TRUE(IsRowScoringEnabled(link, 0, false, 1));
    // The same link answer could be scored a line earlier; choosing LINK_OUTPUT_SCORE alone takes
    // it out of the answers that are judged by one text.
    link.LinkOutputKind = LINK_OUTPUT_SCORE;
    EXPECT_FALSE(IsRowScoringEnabled(link, 0, false, 1));

    // The comparison is strict: with exactly 900 marks in the material another one is still taken,
    // and refusal begins at 901.
    EXPECT_FALSE(IsCorrectMarkRefused(900));
    EXPECT_TRUE(IsCorrectMarkRefused(901));
}

TEST(ClickAreas, TextsAndFigures) {
    EXPECT_EQ(ClickAreaText({10, 15, 40, 45}), "10,15,40,45");
    EXPECT_EQ(ClickAreaText({10, 15, 10, 45}), "");  // no width
    EXPECT_EQ(ClickAreaText({}), "");
    const std::string noName = J(u8"図のプロパティ ページに画像ファイル名が入力されていません。");
    const std::string notJpeg = J(u8"クリック解答にできるのはJPEG形式のファイルのみです。");
    // A name without an extension gets the message for a missing file name, not the one for a
    // wrong format, because the rule looks at the extension alone.
    EXPECT_EQ(ClickFigureRefusal(J(u8"無題")), noName);
    EXPECT_EQ(ClickFigureRefusal("a/b.gif"), notJpeg);
    // The extension .j has the right first letter but is too short for the two-letter comparison,
    // so it is refused like any other format.
    EXPECT_EQ(ClickFigureRefusal("a/b.j"), notJpeg);
    for (const char* path : {"b.jpg", "B.JPEG", "c.Jpe"}) EXPECT_EQ(ClickFigureRefusal(path), std::nullopt) << path;
}

TEST(AnswerClipboard, CommentsCopiedPastedAndMadeFromCandidates) {
    MemoryProfile profile;
    RecordingDocumentHost host;
    CKXAuthorApp app(profile, host);
    AnswerRecord source;
    // The last row is filled, and below it a second element as well, so that a copy stopping short
    // of the tenth row or the first element would fail.
    source.CommentHtml[9] = "late";
    source.CommentElementCount[9] = 2;
    source.CommentElementKinds[9][1] = COMMENT_ELEMENT_LINK;
    source.CommentLinkUrls[9][0] = "http://x/";
    source.CommentsEnabled = 1;
    CopyAnswerComments(source, app);
    // The counts are checked on the application itself because they are kept outside the clip that
    // holds the texts and elements.
    EXPECT_EQ(app.m_copiedCommentCounts[9], 2);

    AnswerRecord target;
    // The source has nothing in row 0, so this old comment must disappear: pasting replaces rows
    // and does not merge them.
    target.CommentHtml[0] = "old";
    target.CommentElementCount[0] = 1;
    target.CommentsFromFirstAnswer = 1;
    EXPECT_TRUE(AnyCommentText(target));
    PasteAnswerComments(target, app);
    EXPECT_EQ(target.CommentHtml[0], "");
    EXPECT_EQ(target.CommentElementCount[0], 0);
    EXPECT_EQ(target.CommentHtml[9], "late");
    EXPECT_EQ(target.CommentElementKinds[9][1], COMMENT_ELEMENT_LINK);
    EXPECT_EQ(target.CommentLinkUrls[9][0], "http://x/");
    EXPECT_EQ(target.CommentsEnabled, 0);          // the switches are not copied
    EXPECT_EQ(target.CommentsFromFirstAnswer, 1);

    std::array<std::string, ANSWER_ROWS> candidates;
    // Only the first candidate has a text. The other nine are empty, and the loop below expects
    // each of them to become an empty comment that still has one text element.
    candidates[0] = "a";
    // Row 1 starts as an image so that the change of element 0 to text is visible. The text in
    // slot 3 lies beyond the new count of 1 and must survive, as only slot 0 is rewritten.
    target.CommentElementKinds[1][0] = COMMENT_ELEMENT_IMAGE;
    target.CommentTexts[1][3] = "kept";
    CandidatesToComments(target, candidates);
    for (std::size_t i = 0; i < ANSWER_ROWS; ++i) {
        EXPECT_EQ(target.CommentHtml[i], candidates[i]);
        EXPECT_EQ(target.CommentElementCount[i], 1);
        EXPECT_EQ(target.CommentElementKinds[i][0], COMMENT_ELEMENT_TEXT);
        EXPECT_EQ(target.CommentTexts[i][0], candidates[i]);
    }
    EXPECT_EQ(target.CommentTexts[1][3], "kept");
}

}  // namespace
}  // namespace kx
