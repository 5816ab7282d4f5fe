// The score recomputation of old documents: the rule per answer form, what counts as a correct
// mark, questions scored per question, and the walk's end at an Answer outside a Question.
#include <gtest/gtest.h>

#include <vector>

#include "document/test_document.h"

namespace kx {
namespace {

struct Candidate {
    int correct;
    int points;
    double factor;
};

/// Sets the Answer record at index to form with the candidates in its first slots.
void SetAnswer(testing::TestDocument& t, int index, int form, const std::vector<Candidate>& candidates,
               int matchExact = 0) {
    AnswerRecord& answer = t.doc.m_records.Of<AnswerRecord>()[static_cast<std::size_t>(index)];
    answer.AnswerKind = form;
    answer.MatchExact = matchExact;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        answer.Correct[i] = candidates[i].correct;
        answer.Points[i] = candidates[i].points;
        answer.Factor[i] = candidates[i].factor;
    }
}

TEST(RecalcQuestionScores, EachAnswerFormScoresItsCorrectCandidates) {
    const std::vector<Candidate> twoRight = {{1, 5, 1.5}, {0, 100, 1.0}, {1, 2, 1.0}};
    struct Case {
        const char* what;
        int form;
        int matchExact;
        std::vector<Candidate> candidates;
        int score;
    };
    const Case cases[] = {
        {"choice: the sum", ANSWER_CHOICE, 0, twoRight, 9},
        {"combo box: the best", ANSWER_COMBOBOX, 0, twoRight, 7},
        {"numeric range: the best", ANSWER_NUMERIC_RANGE, 0, twoRight, 7},
        {"exact free input: the best", ANSWER_FREE_INPUT, 1, twoRight, 7},
        {"free input of words: the sum", ANSWER_FREE_INPUT, 0, twoRight, 9},
        {"order choice: the sum", ANSWER_ORDER_CHOICE, 0, twoRight, 9},
        {"a mark other than 1 does not count", ANSWER_CHOICE, 0, {{2, 5, 1.0}, {1, 3, 1.0}}, 3},
        {"fractions are cut", ANSWER_CHOICE, 0, {{1, 3, 0.5}, {1, 3, 0.5}}, 2},
        {"no correct candidate", ANSWER_COMBOBOX, 0, {{0, 5, 1.0}}, 0},
        {"the best is never below 0", ANSWER_COMBOBOX, 0, {{1, -4, 1.0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TestDocument t;
        t.Add(ITEM_ROOT, 0);
        t.Add(ITEM_QUESTION, 1);
        t.Add(ITEM_ANSWER, 2);
        t.doc.m_records.Of<QuestionRecord>()[0].ScoreUnit = 1;
        t.doc.m_records.Of<QuestionRecord>()[0].Score = 999;
        SetAnswer(t, 0, c.form, c.candidates, c.matchExact);
        t.doc.RecalcQuestionScores();
        EXPECT_EQ(t.doc.m_records.Of<QuestionRecord>()[0].Score, c.score);
    }
}

TEST(RecalcQuestionScores, OnlyQuestionsScoredPerAnswerUpToAnAnswerOutsideAQuestion) {
    testing::TestDocument t;
    t.Add(ITEM_ROOT, 0);
    t.Add(ITEM_QUESTION, 1);  // per question: keeps 50
    t.Add(ITEM_ANSWER, 2);
    t.Add(ITEM_QUESTION, 1);  // two Answers: the last one counts
    t.Add(ITEM_ANSWER, 2);
    t.Add(ITEM_ANSWER, 2);
    t.Add(ITEM_QUESTION, 1);  // without an Answer: keeps 60
    t.Add(ITEM_UNIT, 1);
    t.Add(ITEM_ANSWER, 2);    // outside a Question: the walk ends here
    t.Add(ITEM_QUESTION, 2);  // not reached: keeps 70
    t.Add(ITEM_ANSWER, 3);
    auto& questions = t.doc.m_records.Of<QuestionRecord>();
    questions[0].ScoreUnit = 0;
    questions[0].Score = 50;
    questions[1].ScoreUnit = 1;
    questions[2].ScoreUnit = 1;
    questions[2].Score = 60;
    questions[3].ScoreUnit = 1;
    questions[3].Score = 70;
    for (int answer = 0; answer < 5; ++answer) {
        SetAnswer(t, answer, ANSWER_CHOICE, {{1, 10 * (answer + 1), 1.0}});
    }
    t.doc.RecalcQuestionScores();
    EXPECT_EQ(questions[0].Score, 50);
    EXPECT_EQ(questions[1].Score, 30);
    EXPECT_EQ(questions[2].Score, 60);
    EXPECT_EQ(questions[3].Score, 70);
}

}  // namespace
}  // namespace kx
