// The input check of Answer items: one table per group of rules, each case on a material of
// the Root, one question worth 10 points and the answer (item 3 of 3).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "checks/check_test_support.h"

namespace kx {
namespace {

using testing::CheckMaterial;
using testing::U8;
using Lines = std::vector<std::string>;

// One row of a test table. RunCases applies change after the settings from CompleteForm, and bP2P
// comes last with a default so that rows of the ordinary check can leave it out.
struct Case {
    const char* name;
    std::int32_t form;
    std::vector<std::string> rows;
    // May be nullptr when the completed form is tested as it stands. It gets the material as well
    // as the answer because some rules depend on the Root or the question record.
    std::function<void(CheckMaterial&, AnswerRecord&)> change;
    // Compared as a whole and in order, so an empty list demands that nothing at all is reported.
    Lines expected;  // after "解答(ページ: 3/3): "
    bool bP2P = false;
};

/// The settings a form needs to pass when nothing else is wrong.
void CompleteForm(CheckMaterial& m, AnswerRecord& a) {
    // Forms that fall to default pass with the record as AddQuestionWithAnswer makes it, so they
    // need no settings here.
    switch (a.AnswerKind) {
        case ANSWER_HYPERLINK:
            a.LinkName = "name";
            a.LinkUrl = "next.htm";
            a.LinkOutputFile = "answer.txt";
            break;
        case ANSWER_ORDER_CHOICE:
            // Numbers the used positions from 1, so two candidates give 1, 2. A 0 left among them
            // would be reported as an incomplete order.
            for (int row = 0; row < a.CandidateCount; ++row) a.OrderPositions[0][row] = row + 1;
            a.OrderConnective = "then";
            break;
        case ANSWER_MATCHING:
            a.MatchComboCount = 1;
            // With one group in use, the check looks at group index 0, which holds the texts of
            // the case's rows. The other groups may then stay empty without a line.
            a.GroupCount = 1;
            break;
        case ANSWER_SUBMIT:
            // The flag belongs to the Root record, not the answer, which is why this function
            // takes the material too. Without it each check outside P2P would add the SCORM line
            // to the expected ones.
            m.EditRoot([](RootRecord& r) { r.ScormEnabled = 1; });
            break;
        default:
            break;
    }
}

// Builds a new material for each row, so a change one case makes to the Root or the question
// cannot reach the next case.
void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // EXPECT_EQ lets the loop go on after a failure, so the trace is what tells which row of
        // the table failed.
        SCOPED_TRACE(c.name);
        CheckMaterial m;
        const ItemPosition answer = m.AddQuestionWithAnswer(c.form, c.rows);
        m.EditAnswer(answer, [&](AnswerRecord& a) {
            // The order matters: change must come second so that it can take back a completed
            // setting, as the case without a connective does when it empties OrderConnective.
            CompleteForm(m, a);
            if (c.change) c.change(m, a);
        });
        Lines expected;
        // The material holds Root, question and answer, which makes the answer item 3 of 3 and
        // gives each of its lines the same prefix.
        for (const std::string& line : c.expected) expected.push_back(U8(u8"解答(ページ: 3/3): ") + line);
        EXPECT_EQ(m.Check(c.bP2P, false), expected);
    }
}

/// Points given per answer, without automatic allocation.
void PerAnswer(CheckMaterial& m) {
    // Position 1 is the question, right after the Root. The score unit sits there, while the
    // answer holds the points, so a case that calls this may still edit Points and Correct itself.
    m.EditQuestion(m.At(1), [](QuestionRecord& q) { q.ScoreUnit = 1; });
}

const std::string kNoCorrect = U8(u8"正解のチェックが一つもありません。");
const std::string kBlank = U8(u8"空白の解答候補があります。");
// Kept without the "(n以上)" ending because answer sending reports the bare text, while free input
// and numeric range add the number of characters needed.
const std::string kMaxChars = U8(u8"最大文字数が小さ過ぎます。");
const std::string kConflict = U8(
    u8"'完全に一致したとき正解にする' と 'すべての解答候補文字列が含まれているとき正解にする' は同時に指定できません。");

TEST(AnswerCheck, CandidatesAndCorrectMarks) {
    // Clearing row 0 is enough to leave no correct mark, even with three candidates, because the
    // material marks just the first one.
    auto noneCorrect = [](CheckMaterial&, AnswerRecord& a) { a.Correct[0] = 0; };
    // A space and a tab are trimmed away before the test for emptiness, so this row counts as
    // blank although its text has two characters.
    auto blankSecond = [](CheckMaterial&, AnswerRecord& a) { a.CandidateText[1][0] = " \t"; };
    // A count of -1 is brought to 0 rows, so no mark is found and two lines follow, the count
    // first. A count of 1 hides the empty second row in the last case. The lambdas that capture by
    // reference are run before RunCases returns, while blankSecond still exists.
    RunCases({
        {"every form complete: combo box", ANSWER_COMBOBOX, {"a"}, nullptr, {}},
        {"choice", ANSWER_CHOICE, {"a", "b"}, nullptr, {}},
        {"free input", ANSWER_FREE_INPUT, {"abc"}, nullptr, {}},
        {"hyperlink", ANSWER_HYPERLINK, {"a"}, nullptr, {}},
        {"click", ANSWER_CLICK, {"1,2"}, nullptr, {}},
        {"numeric range", ANSWER_NUMERIC_RANGE, {"100-200"}, nullptr, {}},
        {"order choice", ANSWER_ORDER_CHOICE, {"a", "b"}, nullptr, {}},
        {"matching", ANSWER_MATCHING, {"a"}, nullptr, {}},
        {"answer sending", ANSWER_SUBMIT, {"a"}, nullptr, {}},
        {"negative candidate count", ANSWER_CHOICE, {"a"},
         [](CheckMaterial&, AnswerRecord& a) { a.CandidateCount = -1; },
         {U8(u8"解答候補数が小さ過ぎます。"), kNoCorrect}},
        {"choice of three, none correct", ANSWER_CHOICE, {"a", "b", "c"}, noneCorrect, {kNoCorrect}},
        {"order choice, none correct", ANSWER_ORDER_CHOICE, {"a"}, noneCorrect, {}},
        {"matching, none correct", ANSWER_MATCHING, {"a"}, noneCorrect, {}},
        {"answer sending, none correct", ANSWER_SUBMIT, {"a"}, noneCorrect, {}},
        {"combo box with a blank candidate", ANSWER_COMBOBOX, {"a", "b"}, blankSecond, {kBlank}},
        {"hyperlink scored on the page, blank candidate", ANSWER_HYPERLINK, {"a", "b"}, blankSecond, {kBlank}},
        {"hyperlink scored outside, blank candidate", ANSWER_HYPERLINK, {"a", "b"},
         [&](CheckMaterial& m, AnswerRecord& a) { blankSecond(m, a); a.LinkOutputKind = LINK_OUTPUT_SCORE; }, {}},
        {"matching with a blank candidate", ANSWER_MATCHING, {"a", ""}, nullptr, {}},
        {"answer sending with a blank candidate", ANSWER_SUBMIT, {""}, nullptr, {}},
        {"blank beyond the candidates in use", ANSWER_COMBOBOX, {"a", ""},
         [](CheckMaterial&, AnswerRecord& a) { a.CandidateCount = 1; }, {}},
    });
}

TEST(AnswerCheck, PointsPerAnswer) {
    // The check compares the number of correct rows with the number of those that have points.
    // Marking the second combo box row without giving it points makes 2 correct against 1 scored,
    // hence the line. The forms that cannot be scored per answer keep their points, so they report
    // the form alone.
    RunCases({
        {"choice", ANSWER_CHOICE, {"a"}, [](CheckMaterial& m, AnswerRecord&) { PerAnswer(m); },
         {U8(u8"解答単位の得点割当ができない解答種別です。")}},
        {"combo box, correct candidate of 0 points", ANSWER_COMBOBOX, {"a", "b"},
         [](CheckMaterial& m, AnswerRecord& a) { PerAnswer(m); a.Points[0] = 0; },
         {U8(u8"解答に得点がありません。")}},
        {"combo box, second correct candidate without points", ANSWER_COMBOBOX, {"a", "b"},
         [](CheckMaterial& m, AnswerRecord& a) { PerAnswer(m); a.Correct[1] = 1; },
         {U8(u8"解答に得点がありません。")}},
        {"both, with automatic allocation", ANSWER_CHOICE, {"a"},
         [](CheckMaterial& m, AnswerRecord& a) {
             PerAnswer(m);
             // With the mark still set this gives 1 correct row and 0 scored, which would add the
             // missing-points line to the one about the form if automatic allocation were off.
             a.Points[0] = 0;
             // AutoScore 1 switches both per-answer rules off, whatever the question's score unit
             // says. The total equals the 10 points of the one question.
             m.EditRoot([](RootRecord& r) { r.AutoScore = 1; r.TotalScore = 10; });
         },
         {}},
        {"free input needing every candidate", ANSWER_FREE_INPUT, {"a"},
         [](CheckMaterial& m, AnswerRecord& a) { PerAnswer(m); a.MatchExact = 0; a.MatchContainsAll = 1; },
         {U8(u8"解答単位の得点割当ができない解答種別です。")}},
        {"hyperlink scored outside", ANSWER_HYPERLINK, {"a"},
         [](CheckMaterial& m, AnswerRecord& a) { PerAnswer(m); a.LinkOutputKind = LINK_OUTPUT_SCORE; },
         {U8(u8"解答単位の得点割当ができない解答種別です。")}},
        {"numeric range", ANSWER_NUMERIC_RANGE, {"1-2"}, [](CheckMaterial& m, AnswerRecord&) { PerAnswer(m); }, {}},
    });
}

TEST(AnswerCheck, RoomForTypedAnswersAndMatchRules) {
    // The inner lambda copies n, since it is stored in the table and called after maxChars has
    // returned.
    auto maxChars = [](int n) { return [n](CheckMaterial&, AnswerRecord& a) { a.MaxChars = n; }; };
    // For "abc" and "de" the longest needs 3 and the sum needs 5, so a maximum of 3 passes until
    // every candidate must be contained. That case also clears MatchExact, or the conflict line
    // would appear too. A maximum of 0 is reported even when 0 characters are needed, and the
    // combo box ignores the match rules altogether.
    RunCases({
        {"longest candidate fits", ANSWER_FREE_INPUT, {"abc", "de"}, maxChars(3), {}},
        {"longest candidate does not fit", ANSWER_FREE_INPUT, {"abc", "de"}, maxChars(2), {kMaxChars + U8(u8"(3以上)")}},
        {"every candidate contained: the sum is needed", ANSWER_FREE_INPUT, {"abc", "de"},
         [](CheckMaterial&, AnswerRecord& a) { a.MaxChars = 3; a.MatchExact = 0; a.MatchContainsAll = 1; },
         {kMaxChars + U8(u8"(5以上)")}},
        {"two-byte candidates count in bytes", ANSWER_FREE_INPUT, {Cp932Literal(u8"日本")}, maxChars(3),
         {kMaxChars + U8(u8"(4以上)")}},
        {"maximum 0", ANSWER_FREE_INPUT, {"abc"}, maxChars(0), {kMaxChars + U8(u8"(3以上)")}},
        {"maximum 0 without candidates", ANSWER_FREE_INPUT, {}, maxChars(0),
         {kNoCorrect, kMaxChars + U8(u8"(0以上)")}},
        {"free input with both match rules", ANSWER_FREE_INPUT, {"abc"},
         [](CheckMaterial&, AnswerRecord& a) { a.MaxChars = 30; a.MatchContainsAll = 1; a.MatchExact = 1; }, {kConflict}},
        {"hyperlink with both match rules", ANSWER_HYPERLINK, {"a"},
         [](CheckMaterial&, AnswerRecord& a) { a.MatchContainsAll = 1; a.MatchExact = 1; }, {kConflict}},
        {"combo box with both match rules", ANSWER_COMBOBOX, {"a"},
         [](CheckMaterial&, AnswerRecord& a) { a.MatchContainsAll = 1; a.MatchExact = 1; }, {}},
        {"answer sending of maximum 0", ANSWER_SUBMIT, {"a"}, maxChars(0), {kMaxChars}},
    });
}

TEST(AnswerCheck, ClickAndHyperlinkSettings) {
    // The scan stops at the first bad click candidate, so "5,5;6" and "x" together give one line.
    // An empty candidate has no wrong character and is reported as blank instead. The hyperlink
    // settings are tested for emptiness without trimming, so a single space passes.
    RunCases({
        {"one bad click candidate among several", ANSWER_CLICK, {"10,20,30,40", "5,5;6", "x"}, nullptr,
         {U8(u8"クリック解答の解答候補文字列に不正な文字があります。")}},
        {"empty click candidate", ANSWER_CLICK, {""}, nullptr, {kBlank}},
        {"hyperlink without name, address and output file", ANSWER_HYPERLINK, {"a"},
         [](CheckMaterial&, AnswerRecord& a) { a.LinkName = ""; a.LinkUrl = ""; a.LinkOutputFile = ""; },
         {U8(u8"ハイパーリンク名がありません。"), U8(u8"ハイパーリンク先URLがありません。"),
          U8(u8"出力ファイルのパスがありません。")}},
        {"hyperlink texts of blanks (not trimmed)", ANSWER_HYPERLINK, {"a"},
         [](CheckMaterial&, AnswerRecord& a) { a.LinkName = " "; a.LinkUrl = " "; a.LinkOutputFile = " "; }, {}},
    });
}

TEST(AnswerCheck, NumericRanges) {
    const std::string badRange = U8(u8"数値範囲の解答候補文字列の記述に間違えがあります。");
    const std::string overlap = U8(u8"数位範囲の指定が重複しています。");
    auto maxChars = [](int n) { return [n](CheckMaterial&, AnswerRecord& a) { a.MaxChars = n; }; };
    // A shared bound such as 200 already counts as an overlap. "-200" has four characters with its
    // sign, so a maximum of 3 is too small. When "abc" stops the parse, 100-200 has been read and
    // asks for 3 characters, but 150-160 has not, so no overlap is reported. With "200-100"
    // nothing is read and the needed length stays 0.
    RunCases({
        {"shared end", ANSWER_NUMERIC_RANGE, {"100-200", "200-300"}, nullptr, {overlap}},
        {"separate", ANSWER_NUMERIC_RANGE, {"100-200", "201-300"}, nullptr, {}},
        {"negative bounds need four characters", ANSWER_NUMERIC_RANGE, {"-200--100"}, maxChars(3),
         {kMaxChars + U8(u8"(4以上)")}},
        {"a bad candidate stops the parse", ANSWER_NUMERIC_RANGE, {"100-200", "abc", "150-160"}, maxChars(2),
         {badRange + U8(u8"(下限と上限の二つの数値を'-'で区切って定義してください。例.100-200)"),
          kMaxChars + U8(u8"(3以上)")}},
        {"nothing parsed, maximum 0", ANSWER_NUMERIC_RANGE, {"200-100"}, maxChars(0),
         {badRange + U8(u8"('-'で区切った左側に下限を右側に上限の数値を定義してください。例.'200-100'→'100-200')"),
          kMaxChars + U8(u8"(0以上)")}},
    });
}

TEST(AnswerCheck, OrderAndMatchingSettings) {
    RunCases({
        {"two correct orders, both incomplete", ANSWER_ORDER_CHOICE, {"a", "b", "c"},
         [](CheckMaterial&, AnswerRecord& a) {
             a.OrderAnswerCount = 2;
             // The 0 lies within the three candidates in use, so order index 0 is reported, under
             // number 1. This replaces the complete 1, 2, 3 that CompleteForm had written.
             a.OrderPositions[0] = {1, 0, 3};
             a.OrderPositions[1] = {3, 2, 0};
         },
         {U8(u8"順番選択の正解 1 が設定できていません。"), U8(u8"順番選択の正解 2 が設定できていません。")}},
        {"positions beyond the candidates are not looked at", ANSWER_ORDER_CHOICE, {"a", "b"},
         [](CheckMaterial&, AnswerRecord& a) { a.OrderPositions[0] = {2, 1, 0, 0}; }, {}},
        {"no connective", ANSWER_ORDER_CHOICE, {"a"},
         [](CheckMaterial&, AnswerRecord& a) { a.OrderConnective = ""; },
         {U8(u8"順番選択の接続句が設定できていません。")}},
        {"matching without a correct combination", ANSWER_MATCHING, {"a"},
         [](CheckMaterial&, AnswerRecord& a) { a.MatchComboCount = 0; },
         {U8(u8"マッチングの正解が設定できていません。")}},
        {"third group empty in every candidate", ANSWER_MATCHING, {"a", "b"},
         [](CheckMaterial&, AnswerRecord& a) {
             // The first index of CandidateText is the row, the second the group. Groups 1 and 2
             // have text, while index 2 has nothing in row 0 and blanks in row 1, which are
             // trimmed, so group 3 is reported.
             a.GroupCount = 3;
             a.CandidateText[0][1] = "x";
             a.CandidateText[1][1] = "y";
             a.CandidateText[1][2] = "  ";
         },
         {U8(u8"グループ 3 に解答候補文字列が一つもありません。")}},
        {"no candidates: every group", ANSWER_MATCHING, {},
         [](CheckMaterial&, AnswerRecord& a) { a.GroupCount = 2; },
         {U8(u8"グループ 1 に解答候補文字列が一つもありません。"),
          U8(u8"グループ 2 に解答候補文字列が一つもありません。")}},
    });
}

TEST(AnswerCheck, AnswerSendingNeedsScormOutsideP2P) {
    // Takes back the flag CompleteForm has just set. Both cases share this state and differ in
    // bP2P alone, the trailing true of the second row.
    auto scormOff = [](CheckMaterial& m, AnswerRecord&) { m.EditRoot([](RootRecord& r) { r.ScormEnabled = 0; }); };
    RunCases({
        {"Web check", ANSWER_SUBMIT, {"a"}, scormOff,
         {U8(u8"SCORM 機能が無効なのに回答送信が選択されています。")}},
        {"P2P check", ANSWER_SUBMIT, {"a"}, scormOff, {}, true},
    });
}

TEST(AnswerCheck, CommentsSwitchedOnWithoutAComment) {
    const std::string noComment = U8(u8"解答へのコメントを有効にしていますがコメントが一つも設定されていません。");
    auto comments = [](std::vector<std::string> texts) {
        // Copies texts into the returned lambda, because the parameter is gone by the time the
        // case is run.
        return [texts](CheckMaterial&, AnswerRecord& a) {
            a.CommentsEnabled = 1;
            // Fills the comments from row 0 without touching CandidateCount, so a second text on
            // an answer with one candidate lands outside the rows in use.
            for (std::size_t i = 0; i < texts.size(); ++i) a.CommentHtml[i] = texts[i];
        };
    };
    // Choice looks at the comments of the rows in use, free input at the first comment whatever
    // the count. With no candidates there is no row to look at, so even a text in row 0 leaves
    // choice without a comment.
    RunCases({
        {"choice, all comments empty", ANSWER_CHOICE, {"a", "b"}, comments({"", ""}), {noComment}},
        {"choice, the second comment set", ANSWER_CHOICE, {"a", "b"}, comments({"", "good"}), {}},
        {"choice, a comment beyond the candidates", ANSWER_CHOICE, {"a"}, comments({"", "good"}), {noComment}},
        {"free input, only the second comment set", ANSWER_FREE_INPUT, {"a"}, comments({"", "good"}), {noComment}},
        {"free input, the first comment set", ANSWER_FREE_INPUT, {"a"}, comments({"good"}), {}},
        {"choice without candidates", ANSWER_CHOICE, {}, comments({"good"}), {kNoCorrect, noComment}},
        {"comments off", ANSWER_CHOICE, {"a"},
         [](CheckMaterial&, AnswerRecord& a) { a.CommentsEnabled = 0; }, {}},
    });
}

TEST(AnswerCheck, CountsBeyondTheRecordsSlotsAreReadWithinThem) {
    // A damaged file may hold any count; the checks read no further than the record's slots.
    CheckMaterial m;
    const ItemPosition answer = m.AddQuestionWithAnswer(ANSWER_MATCHING, {"a"});
    const std::int32_t forms[] = {ANSWER_MATCHING, ANSWER_ORDER_CHOICE, ANSWER_CHOICE, 42};
    // The same answer is reused, its kind and counts overwritten in each round, so these settings
    // must be written anew for every form.
    for (const std::int32_t form : forms) {
        SCOPED_TRACE(form);
        m.EditAnswer(answer, [&](AnswerRecord& a) {
            a.AnswerKind = form;
            // The row count is clamped to the record's ten rows; the group and order counts are
            // each cut to their own number of slots before their loops start.
            a.CandidateCount = 99;
            a.GroupCount = 99;
            a.OrderAnswerCount = 99;
            a.CommentsEnabled = 1;
        });
        m.Check();
        // Which lines appear is left open, as it differs by form. The point is that the check
        // finishes and still reports something.
        EXPECT_FALSE(m.Lines().empty());
        m.app.m_nTargetBrowser = BROWSER_NETSCAPE;
        // The browser check reads the same damaged record through its own path, so it is run as
        // well.
        m.doc.CheckTargetBrowser();
        // Keeps Netscape from carrying over into the next form's output check.
        m.app.m_nTargetBrowser = BROWSER_IE;
    }
}

}  // namespace
}  // namespace kx
