/*
 * Turns what the wizard's pages hold into the outline of a new material, and supplies the small
 * corrections made while the author is still typing. FinishNewDocOutline walks the pages in order,
 * storing each group of values before checking it, and the first failing check ends the walk with
 * its message. Edits arrive as text and go through ParseTypedNumber, both here and in
 * CorrectTypedNumber.
 */
#include "questions/new_doc_wizard_rules.h"

#include "constants/kx_constants.h"
#include "forms/form_rules.h"
#include "questions/question_composition.h"
#include "text/cp932.h"
#include "text/cp932_compare.h"

namespace kx {
namespace {

/// The wizard's kind table: the names a composition row is compared with and their kinds.
struct WizardKind {
    int kind;
    bool answerRow;
};
constexpr WizardKind WIZARD_KINDS[] = {
    {ITEM_COMMENT, false}, {ITEM_SENTENCE, false}, {ITEM_ANSWER, true}, {ITEM_IMAGE, false},
    {ITEM_ANIMATION, false}, {ITEM_SOUND, false}, {ITEM_HINT, false}, {ITEM_LINE, false},
    {ITEM_HORIZON, false}};

std::string Refusal(const char8_t* message, const char* page) { return Cp932Literal(message) + page; }

}  // namespace

std::optional<std::string> CorrectTypedNumber(const std::string& text, int lowest, int highest) {
    // With limits 1 and 10, "12" gives "10" and "0" gives "1". Text whose number lies within the
    // limits, ends included, gives nothing, so the edit is not rewritten under the caret.
    const std::int32_t value = ParseTypedNumber(text);
    if (value > highest) return std::to_string(highest);
    if (value < lowest) return std::to_string(lowest);
    return std::nullopt;
}

int ScoreNotNeededOnNext(int index, int answerForm, int outputKind) {
    return index == 2 && answerForm == ANSWER_HYPERLINK && outputKind == 1 ? 1 : 0;
}

std::optional<std::string> FinishNewDocOutline(const NewDocWizardPages& pages, NewDocOutline& outline) {
    outline.Kinds.clear();
    bool answer = false;
    // Rows keep their order and repeats, so a kind chosen twice is stored twice; a row that
    // matches no entry is dropped without a message. The answer is matched by its marked row text,
    // not by its bare kind name.
    for (const std::string& row : pages.composition) {
        for (const WizardKind& entry : WIZARD_KINDS) {
            const std::string& name = entry.answerRow ? AnswerRowText() : ITEM_KIND_NAMES[entry.kind];
            if (!EqualIgnoringCaseCp932(row, name)) continue;
            outline.Kinds.push_back(entry.kind);
            if (entry.kind == ITEM_ANSWER) answer = true;
        }
    }
    if (!answer) return Refusal(u8"問題構成に解答が含まれていません。", "[2/6]");

    outline.AnswerForm = pages.answerForm;
    outline.OutputKind = pages.outputKind;
    outline.CandidateCount = ParseTypedNumber(pages.candidateCount);
    outline.QuestionScore = ParseTypedNumber(pages.questionScore);
    outline.TotalScore = ParseTypedNumber(pages.totalScore);
    outline.AutoScore = pages.autoScore ? 1 : 0;

    // Same condition as ScoreNotNeededOnNext, applied to the stored outline. The score fields are
    // filled in either case; only their checks are skipped.
    const bool scoreOutput = outline.AnswerForm == ANSWER_HYPERLINK && outline.OutputKind == 1;
    if (!scoreOutput) {
        if (outline.AutoScore == 1 && outline.TotalScore == 0) {
            return Refusal(u8"得点の自動割当が有効ですが、合計得点の設定ができていません。", "[4/6]");
        }
        if (outline.AutoScore == 0 && outline.QuestionScore == 0) {
            return Refusal(u8"問題得点が設定できていません。", "[4/6]");
        }
    }

    outline.QuestionCount = ParseTypedNumber(pages.questionCount);
    // Tested before the product below, where a count of 0 would give 0 fields and pass the limit.
    if (outline.QuestionCount < 1) return Refusal(u8"問題数が設定できていません。", "[5/6]");
    const bool perCandidate = outline.AnswerForm == ANSWER_FREE_INPUT ||
                              (outline.AnswerForm == ANSWER_HYPERLINK && outline.OutputKind == 0);
    // The limit applies to fields, not questions: 90 free-input questions with 10 candidates make
    // 900 and pass, 91 make 910 and are refused. In the other forms a question counts once,
    // whatever its candidate count. Widening before the multiplication keeps a large typed number
    // from overflowing int.
    const long long fields = static_cast<long long>(outline.QuestionCount) * (perCandidate ? outline.CandidateCount : 1);
    if (fields > MAX_WIZARD_ANSWERS) return Refusal(u8"問題数が多過ぎます。", "[5/6]");
    return std::nullopt;
}

}  // namespace kx
