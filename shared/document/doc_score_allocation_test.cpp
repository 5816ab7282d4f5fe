/*
 * Checks how a material's score total is computed and how the Root's total is shared out over its
 * Questions. Tables of small materials are described by plain specs, which Build turns into a
 * Root, Questions and Answers in a new document for each case. The allocation tests then run the
 * allocation and compare the Questions' stored scores, read back in list order. Further tests
 * cover allocation switched off and a walk that ends early at an Answer outside a Question.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "document/kx_author_doc.h"
#include "document/test_document.h"

namespace kx {
namespace {

using testing::TestDocument;

// One Answer to build. By default it is a combo box, which takes a normal share; linkOutput makes
// a difference in the cases below only for hyperlinks.
struct AnswerSpec {
    std::int32_t kind = ANSWER_COMBOBOX;
    std::int32_t linkOutput = LINK_OUTPUT_ANSWER;
};

// One Question to build. An empty answers list gives a Question that the allocation counts but
// never writes to, so its starting score must survive.
struct QuestionSpec {
    std::vector<AnswerSpec> answers;
    std::int32_t score = 7;  ///< the score before any allocation
    double factor = 1.0;
};

// The four Answer forms the tables use. The expected scores treat kSending and kLinkWithScore as
// open-score, giving their Questions 0, while kPlain and kLinkWithAnswer take a share.
const AnswerSpec kPlain{};
const AnswerSpec kSending{.kind = ANSWER_SUBMIT};
const AnswerSpec kLinkWithScore{.kind = ANSWER_HYPERLINK, .linkOutput = LINK_OUTPUT_SCORE};
const AnswerSpec kLinkWithAnswer{.kind = ANSWER_HYPERLINK, .linkOutput = LINK_OUTPUT_ANSWER};

/// A material of questions, each with its answers, under a Root that allocates total when
/// autoScore is set.
void Build(TestDocument& t, bool autoScore, int total, const std::vector<QuestionSpec>& questions) {
    // The Root has to be added before its record is set, because setting a record at an index the
    // store does not hold is silently dropped.
    t.Add(ITEM_ROOT, 0);
    RootRecord root;
    t.doc.GetRootRecord(0, root);
    root.AutoScore = autoScore ? 1 : 0;
    root.TotalScore = total;
    // The getter fills a copy, so the changed record must be written back to take effect. The same
    // holds for Questions and Answers below.
    t.doc.SetRootRecord(0, root);
    for (const QuestionSpec& spec : questions) {
        // Levels define ownership: Questions stand at level 1 and their Answers at level 2, so
        // each Answer belongs to the Question added just before it.
        const ItemPosition q = t.Add(ITEM_QUESTION, 1);
        QuestionRecord question;
        t.doc.GetQuestionRecord(q->RecordIndex, question);
        question.Score = spec.score;
        question.Factor = spec.factor;
        t.doc.SetQuestionRecord(q->RecordIndex, question);
        // A node that is neither a container nor an Answer, which the allocation walk has to step
        // over.
        t.Add(ITEM_SENTENCE, 2);
        for (const AnswerSpec& a : spec.answers) {
            const ItemPosition node = t.Add(ITEM_ANSWER, 2);
            AnswerRecord answer;
            t.doc.GetAnswerRecord(node->RecordIndex, answer);
            answer.AnswerKind = a.kind;
            answer.LinkOutputKind = a.linkOutput;
            t.doc.SetAnswerRecord(node->RecordIndex, answer);
        }
    }
}

/// The scores of the questions in list order.
std::vector<int> Scores(const TestDocument& t) {
    std::vector<int> scores;
    for (const ItemNode& node : t.doc.m_items) {
        if (node.Kind != ITEM_QUESTION) continue;
        QuestionRecord question;
        t.doc.GetQuestionRecord(node.RecordIndex, question);
        scores.push_back(question.Score);
    }
    return scores;
}

TEST(ScoreTotal, SumsTheTruncatedPointsOrTakesTheRootsTotal) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* what;
        bool autoScore;
        int total;
        std::vector<QuestionSpec> questions;
        int expected;
    };
    // Points are cut per Question before they are added: two Questions worth 4.5 each give 4 + 4 =
    // 8, not 9. The kMax rows check both places where a value can leave the int range, the single
    // product and the sum.
    const Case cases[] = {
        {"3 x 1.5 is cut to 4", false, 0, {{{kPlain}, 3, 1.5}}, 4},
        {"3 x 1.0", false, 0, {{{kPlain}, 3, 1.0}}, 3},
        {"each question is cut before adding", false, 0,
         {{{kPlain}, 3, 1.5}, {{kPlain}, 3, 1.5}}, 8},
        {"cut towards zero", false, 0, {{{kPlain}, -3, 1.5}}, -4},
        {"a question without answers counts", false, 0, {{{}, 5, 2.0}}, 10},
        {"automatic allocation gives the Root's total", true, 50,
         {{{kPlain}, 3, 1.5}, {{kPlain}, 9, 1.0}}, 50},
        {"no question, allocation on", true, 50, {}, 0},
        {"no question, allocation off", false, 50, {}, 0},
        {"a damaged product is held at the int range", false, 0, {{{kPlain}, kMax, 1e300}}, kMax},
        {"and their sum too", false, 0, {{{kPlain}, kMax, 1.0}, {{kPlain}, kMax, 1.0}}, kMax},
        {"not-a-number counts as 0", false, 0,
         {{{kPlain}, 3, std::nan("")}, {{kPlain}, 2, 1.0}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDocument t;
        Build(t, c.autoScore, c.total, c.questions);
        EXPECT_EQ(t.doc.GetScoreTotal(), c.expected);
    }
}

TEST(ScoreAllocation, SharesTheTotalOverTheQuestionsOfTheAnswers) {
    struct Case {
        const char* what;
        int total;
        std::vector<QuestionSpec> questions;
        std::vector<int> expected;
    };
    // The starting score of 7 differs from the shares expected elsewhere in its row, so a 7 in the
    // result means the Question was not written. With 11 points and one open-score Answer among
    // three Questions, 3 - 1 = 2 shares give base 5 and remainder 1, hence 0, 6, 5. In the last
    // two rows the share count is 0 and -1, so the allocation returns before writing.
    const Case cases[] = {
        {"the first get the remainder", 10, {{{kPlain}}, {{kPlain}}, {{kPlain}}}, {4, 3, 3}},
        {"an even share", 9, {{{kPlain}}, {{kPlain}}, {{kPlain}}}, {3, 3, 3}},
        // An open-score answer's question gets 0 and takes no share of the remainder, so the
        // shares add up to the total.
        {"answer sending gets 0", 11, {{{kSending}}, {{kPlain}}, {{kPlain}}}, {0, 6, 5}},
        {"a hyperlink with score output gets 0", 11,
         {{{kLinkWithScore}}, {{kPlain}}, {{kPlain}}}, {0, 6, 5}},
        {"a hyperlink with answer output takes its share", 11,
         {{{kLinkWithAnswer}}, {{kPlain}}, {{kPlain}}}, {4, 4, 3}},
        {"a question without an Answer keeps its score", 10,
         {{{kPlain}}, {{}, 7}, {{kPlain}}}, {4, 7, 3}},
        {"the remainder left goes to the last question scored", 11,
         {{{kPlain}}, {{}, 7}, {{}, 8}}, {5, 7, 8}},
        {"a question with two Answers keeps the later share", 11,
         {{{kPlain, kPlain}}, {{kPlain}}}, {5, 5}},
        {"a negative total is shared towards zero", -10,
         {{{kPlain}}, {{kPlain}}, {{kPlain}}}, {-3, -3, -4}},
        {"no question takes a share: nothing changes", 10, {{{kSending}, 7}}, {7}},
        {"more open answers than questions: nothing changes", 10,
         {{{kSending, kSending}, 7}}, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDocument t;
        Build(t, true, c.total, c.questions);
        t.doc.AllocateScoresEvenly();
        EXPECT_EQ(Scores(t), c.expected);
    }
}

// An even split of 10 would give 5 and 5, so the unequal starting scores 1 and 2 show that nothing
// was written.
TEST(ScoreAllocation, DoesNothingWithAutomaticAllocationOff) {
    TestDocument t;
    Build(t, false, 10, {{{kPlain}, 1}, {{kPlain}, 2}});
    t.doc.AllocateScoresEvenly();
    EXPECT_EQ(Scores(t), (std::vector<int>{1, 2}));
}

TEST(ScoreAllocation, StopsAtAnAnswerOutsideAQuestion) {
    TestDocument t;
    Build(t, true, 10, {{{kPlain}}});
    t.Add(ITEM_UNIT, 1);
    t.Add(ITEM_ANSWER, 2);  // belongs to the Unit
    // This Question comes after the Unit's Answer but still counts as a share, since shares are
    // counted over the whole list before the walk starts. Its score of 9 differs from the share of
    // 5 it would otherwise get.
    const ItemPosition q2 = t.Add(ITEM_QUESTION, 1);
    t.Add(ITEM_ANSWER, 2);
    QuestionRecord question;
    t.doc.GetQuestionRecord(q2->RecordIndex, question);
    question.Score = 9;
    t.doc.SetQuestionRecord(q2->RecordIndex, question);

    t.doc.AllocateScoresEvenly();
    // n = 2: the first question got its share; the walk stopped before the second, and no
    // remainder was added.
    EXPECT_EQ(Scores(t), (std::vector<int>{5, 9}));
}

}  // namespace
}  // namespace kx
