// The question form's score rules: limits, points text, per-answer totals and the source.
#include "forms/question_score_rules.h"

#include <gtest/gtest.h>

#include "text/cp932.h"

namespace kx {
namespace {

// Runs every pair through both checks, since they share the limit on points but differ in the
// limit on the typed value.
TEST(QuestionScoreRules, ScoreAndFactorLimits) {
    struct Case {
        std::int32_t score;
        double factor;
        bool scoreRefused;
        bool factorRefused;
    };
    // 4999 x 2.0 gives 9998 and passes, while 5000 x 2.0 gives 10000 and fails both checks. 10000
    // x 0.5 fails only as a score, and 1 x 100.01 only as a factor, because their points fit.
    const Case cases[] = {
        {9999, 1.0, false, false},  {10000, 0.5, true, false}, {5000, 2.0, true, true},
        {4999, 2.0, false, false},  {100, 100.0, true, true},  {1, 100.01, false, true},
        {0, 100.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.score << " x " << c.factor);
        EXPECT_EQ(IsScoreOutOfRange(c.score, c.factor), c.scoreRefused);
        EXPECT_EQ(IsFactorOutOfRange(c.factor, c.score), c.factorRefused);
    }
}

TEST(QuestionScoreRules, PointsTextAndTypedDecimals) {
    EXPECT_EQ(QuestionPointsText(100, 1.5), Cp932Literal(u8"150 点"));
    EXPECT_EQ(QuestionPointsText(4999, 2.0), Cp932Literal(u8"9998 点"));
    // 1.5 is cut to 1, not rounded to 2.
    EXPECT_EQ(QuestionPointsText(3, 0.5), Cp932Literal(u8"1 点"));
    EXPECT_EQ(FactorText(1.0), "1.00");
    EXPECT_EQ(FactorText(2.5), "2.50");
    EXPECT_DOUBLE_EQ(ParseTypedDecimal("100.01"), 100.01);
    EXPECT_DOUBLE_EQ(ParseTypedDecimal(""), 0.0);
    // A decimal point with no digits after it occurs in the middle of typing and must still parse.
    EXPECT_DOUBLE_EQ(ParseTypedDecimal("1."), 1.0);
}

TEST(QuestionScoreRules, PerAnswerTotalsAndTheCandidatesThatLoseTheirPoints) {
    AnswerRecord answer;
    answer.AnswerKind = ANSWER_COMBOBOX;
    answer.Correct[0] = 1;
    answer.Points[0] = 3;
    answer.Factor[0] = 1.0;
    answer.Correct[1] = 1;
    answer.Points[1] = 5;
    answer.Factor[1] = 1.0;
    // Factor 1.0 needs no reset on a candidate that is not correct, so the two lines below supply
    // the differences to be cleared.
    for (int i = 2; i < ANSWER_CANDIDATE_SLOTS; ++i) answer.Factor[i] = 1.0;
    answer.Points[2] = 7;  // not correct: loses its points
    answer.Factor[3] = 2.5;

    bool changed = false;
    EXPECT_EQ(TakePerAnswerScore(answer, changed), 5);  // the larger for a combo box
    EXPECT_TRUE(changed);
    EXPECT_EQ(answer.Points[2], 0);
    EXPECT_EQ(answer.Factor[3], 1.0);
    EXPECT_EQ(answer.Points[1], 5);

    answer.AnswerKind = ANSWER_CHOICE;
    // The first call already cleared slots 2 and 3, so this one adds 3 + 5 and must set changed
    // back to false.
    EXPECT_EQ(TakePerAnswerScore(answer, changed), 8);  // the sum for the others
    EXPECT_FALSE(changed);
    answer.AnswerKind = ANSWER_NUMERIC_RANGE;
    EXPECT_EQ(TakePerAnswerScore(answer, changed), 5);
}

TEST(QuestionScoreRules, SourceOfThePoints) {
    EXPECT_EQ(ScoreSourceOf(false, LINK_OUTPUT_ANSWER, ANSWER_CHOICE), ScoreSource::Typed);
    EXPECT_EQ(ScoreSourceOf(true, LINK_OUTPUT_ANSWER, ANSWER_CHOICE), ScoreSource::Automatic);
    // Automatic allocation is on here, yet the output file takes precedence.
    EXPECT_EQ(ScoreSourceOf(true, LINK_OUTPUT_SCORE, ANSWER_HYPERLINK), ScoreSource::OutputFile);
    EXPECT_EQ(ScoreSourceOf(false, LINK_OUTPUT_ANSWER, ANSWER_SUBMIT), ScoreSource::OutputFile);
    EXPECT_EQ(ScoreSourceOf(false, LINK_OUTPUT_ANSWER, -1), ScoreSource::Typed);  // no answer
}

}  // namespace
}  // namespace kx
