/*
 * Checks the wizards' page counter and the rules behind the new document wizard by plain calls,
 * with no window opened. The counter is stepped as the buttons would step it, and its flags, index
 * and captions are read back. The finish tests start from one set of valid page values, change
 * what a case needs and pass it to FinishNewDocOutline, which returns nullopt on acceptance or a
 * message on refusal and fills the outline along the way.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "questions/new_doc_wizard_rules.h"
#include "questions/question_composition.h"
#include "questions/wizard_steps.h"
#include "text/cp932.h"

namespace kx {
namespace {

// A u8 literal holds char8_t in C++20, which std::string does not take, so its bytes are read as
// char.
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }
// Refusal messages are compared in CP932, while captions are converted to UTF-8 first and compared
// through U8.
std::string Cp(const char8_t* text) { return Cp932Literal(text); }

TEST(WizardSteps, BackNextAndFinishFollowThePageShown) {
    WizardSteps steps(6);
    EXPECT_FALSE(steps.CanGoBack());
    EXPECT_TRUE(steps.CanGoNext());
    EXPECT_FALSE(steps.CanFinish());
    steps.Next(1);
    EXPECT_TRUE(steps.CanGoBack());
    steps.Back(1);
    EXPECT_FALSE(steps.CanGoBack());
    for (int i = 0; i < 5; ++i) steps.Next(1);
    EXPECT_EQ(steps.Index(), 5);
    EXPECT_FALSE(steps.CanGoNext());
    EXPECT_TRUE(steps.CanFinish());
    EXPECT_EQ(ToUtf8(NewDocWizardCaption(steps.Index())), U8(u8"新規作成ウィザード - [6/6]"));
    // Back re-enables Next; Finish stays enabled on the earlier pages.
    steps.Back(1);
    steps.Back(1);
    EXPECT_TRUE(steps.CanGoNext());
    EXPECT_TRUE(steps.CanFinish());
}

TEST(WizardSteps, ClozeSkipOfTheCandidatesPage) {
    WizardSteps steps(5);
    steps.Next(1);
    steps.Next(1);
    steps.Next(2);  // free input: the items page jumps to the last page
    EXPECT_EQ(ToUtf8(ClozeWizardCaption(steps.Index())), U8(u8"穴埋め問題ウィザード - [5/5]"));
    EXPECT_TRUE(steps.CanFinish());
    // Back needs the width Next used: 4 - 2 = 2 returns to the items page, while a width of 1
    // would land on the skipped page at index 3.
    steps.Back(2);
    EXPECT_EQ(steps.Index(), 2);
    EXPECT_EQ(ToUtf8(ClozeWizardCaption(steps.Index())), U8(u8"穴埋め問題ウィザード - [3/5]"));
}

TEST(NewDocWizard, TypedNumbersCorrectThemselves) {
    // shown is the text that must replace the typed one, nullopt when the number is already in
    // range. Both bounds are allowed: in 1..10, "10" stays, "25" becomes "10", and an empty text
    // becomes "1".
    const struct {
        std::string text;
        int lowest, highest;
        std::optional<std::string> shown;
    } cases[] = {
        {"0", 1, 10, "1"}, {"", 1, 10, "1"}, {"25", 1, 10, "10"}, {"10", 1, 10, std::nullopt},
        {"3", 1, 10, std::nullopt}, {"999", 1, 900, "900"}, {"900", 1, 900, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CorrectTypedNumber(c.text, c.lowest, c.highest), c.shown);
    }
}

TEST(NewDocWizard, ScoreIsNotNeededOnlyAfterTheAnswerPageWithLinkScoreOutput) {
    // Each later call changes one argument of this one, so page index, answer form and output kind
    // must all match.
    EXPECT_EQ(ScoreNotNeededOnNext(2, ANSWER_HYPERLINK, 1), 1);
    EXPECT_EQ(ScoreNotNeededOnNext(2, ANSWER_HYPERLINK, 0), 0);
    EXPECT_EQ(ScoreNotNeededOnNext(3, ANSWER_HYPERLINK, 1), 0);
    EXPECT_EQ(ScoreNotNeededOnNext(2, ANSWER_CHOICE, 1), 0);
}

/// The default composition with a combo box, 3 candidates, 10 points and 5 questions.
NewDocWizardPages DefaultPages() {
    NewDocWizardPages pages;
    // The answer's row is AnswerRowText(), not its plain kind name, which FinishNewDocOutline does
    // not count as an answer.
    pages.composition = {ITEM_KIND_NAMES[ITEM_COMMENT], ITEM_KIND_NAMES[ITEM_SENTENCE], AnswerRowText(),
                         ITEM_KIND_NAMES[ITEM_LINE]};
    pages.answerForm = ANSWER_COMBOBOX;
    pages.candidateCount = "3";
    pages.questionScore = "10";
    pages.questionCount = "5";
    return pages;
}

TEST(NewDocWizard, FinishFillsTheOutline) {
    NewDocOutline outline;
    outline.BuildPending = 0;
    NewDocWizardPages pages = DefaultPages();
    // An unknown row is skipped without a refusal, so the four kinds after it keep their order.
    pages.composition.insert(pages.composition.begin(), "html");  // not a kind of the wizard
    ASSERT_EQ(FinishNewDocOutline(pages, outline), std::nullopt);
    EXPECT_EQ(outline.Kinds, (std::deque<std::int32_t>{ITEM_COMMENT, ITEM_SENTENCE, ITEM_ANSWER, ITEM_LINE}));
    EXPECT_EQ(outline.AnswerForm, ANSWER_COMBOBOX);
    EXPECT_EQ(outline.CandidateCount, 3);
    EXPECT_EQ(outline.QuestionScore, 10);
    EXPECT_EQ(outline.TotalScore, 0);
    EXPECT_EQ(outline.AutoScore, 0);
    EXPECT_EQ(outline.QuestionCount, 5);
    EXPECT_EQ(outline.BuildPending, 0);
}

TEST(NewDocWizard, FinishRefusesWithThePageToMend) {
    // Each case changes the default pages, and the bracketed number in a message is the page's
    // step, counted from 1. Free input and links are limited by candidates times questions: 10 x
    // 90 = 900 passes, 10 x 91 = 910 is refused. A combo box counts questions alone, so 900 passes
    // even with 10 candidates.
    const struct {
        const char* name;
        void (*change)(NewDocWizardPages&);
        std::optional<std::string> message;
    } cases[] = {
        {"no answer", [](NewDocWizardPages& p) { p.composition = {ITEM_KIND_NAMES[ITEM_SENTENCE]}; },
         Cp(u8"問題構成に解答が含まれていません。[2/6]")},
        {"the answer's name without the mark", [](NewDocWizardPages& p) { p.composition = {ITEM_KIND_NAMES[ITEM_ANSWER]}; },
         Cp(u8"問題構成に解答が含まれていません。[2/6]")},
        {"automatic allocation without total", [](NewDocWizardPages& p) { p.autoScore = true; },
         Cp(u8"得点の自動割当が有効ですが、合計得点の設定ができていません。[4/6]")},
        {"automatic allocation with total", [](NewDocWizardPages& p) { p.autoScore = true; p.totalScore = "100"; p.questionScore = "0"; },
         std::nullopt},
        {"no question score", [](NewDocWizardPages& p) { p.questionScore = "0"; },
         Cp(u8"問題得点が設定できていません。[4/6]")},
        {"link with score output needs no score",
         [](NewDocWizardPages& p) { p.answerForm = ANSWER_HYPERLINK; p.outputKind = 1; p.questionScore = ""; },
         std::nullopt},
        {"no questions", [](NewDocWizardPages& p) { p.questionCount = "0"; }, Cp(u8"問題数が設定できていません。[5/6]")},
        {"free input 10 x 90", [](NewDocWizardPages& p) { p.answerForm = ANSWER_FREE_INPUT; p.candidateCount = "10"; p.questionCount = "90"; },
         std::nullopt},
        {"free input 10 x 91", [](NewDocWizardPages& p) { p.answerForm = ANSWER_FREE_INPUT; p.candidateCount = "10"; p.questionCount = "91"; },
         Cp(u8"問題数が多過ぎます。[5/6]")},
        {"link answer output 10 x 91", [](NewDocWizardPages& p) { p.answerForm = ANSWER_HYPERLINK; p.candidateCount = "10"; p.questionCount = "91"; },
         Cp(u8"問題数が多過ぎます。[5/6]")},
        {"combo box 900", [](NewDocWizardPages& p) { p.candidateCount = "10"; p.questionCount = "900"; }, std::nullopt},
        {"choice 901", [](NewDocWizardPages& p) { p.answerForm = ANSWER_CHOICE; p.questionCount = "901"; },
         Cp(u8"問題数が多過ぎます。[5/6]")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocWizardPages pages = DefaultPages();
        c.change(pages);
        NewDocOutline outline;
        EXPECT_EQ(FinishNewDocOutline(pages, outline), c.message);
    }
}

TEST(NewDocWizard, FieldsStoredBeforeARefusalKeepTheirValues) {
    NewDocWizardPages pages = DefaultPages();
    // The question count is refused after the kinds and the score are stored, so a refusal does
    // not leave the outline untouched.
    pages.questionCount = "";
    NewDocOutline outline;
    EXPECT_TRUE(FinishNewDocOutline(pages, outline).has_value());
    EXPECT_EQ(outline.Kinds.size(), 4u);
    EXPECT_EQ(outline.QuestionScore, 10);
    EXPECT_EQ(outline.QuestionCount, 0);
}

}  // namespace
}  // namespace kx
