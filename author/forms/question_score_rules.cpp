/*
 * Holds the question form's arithmetic apart from its controls, so it can be tested without a
 * window. The limits, the displayed points and the per-answer total all cut score times factor
 * through TruncatedPoints, which keeps them in agreement.
 */
#include "forms/question_score_rules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/score_rules.h"
#include "text/cp932.h"

namespace kx {

// The first test matters for small factors: 10000 x 0.5 is only 5000 points, yet the score is
// refused.
bool IsScoreOutOfRange(std::int32_t score, double factor) {
    return score > QUESTION_SCORE_MAX || TruncatedPoints(score, factor) > QUESTION_SCORE_MAX;
}

bool IsFactorOutOfRange(double factor, std::int32_t score) {
    return factor > QUESTION_FACTOR_MAX || TruncatedPoints(score, factor) > QUESTION_SCORE_MAX;
}

double ParseTypedDecimal(std::string_view text) {
    // strtod needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    return std::strtod(copy.c_str(), nullptr);
}

std::string FactorText(double factor) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%0.2f", factor);
    return buffer;
}

std::string QuestionPointsText(std::int32_t score, double factor) {
    static const std::string unit = Cp932Literal(u8" 点");
    return std::to_string(TruncatedPoints(score, factor)) + unit;
}

std::int32_t TakePerAnswerScore(AnswerRecord& answer, bool& changed) {
    changed = false;
    const bool best = answer.AnswerKind == ANSWER_COMBOBOX || answer.AnswerKind == ANSWER_NUMERIC_RANGE;
    std::int32_t total = 0;
    for (int i = 0; i < ANSWER_CANDIDATE_SLOTS; ++i) {
        if (answer.Correct[i] == 1) {
            const std::int32_t value = TruncatedPoints(answer.Points[i], answer.Factor[i]);
            // Both ways start from 0, so a question without a correct candidate scores 0.
            total = best ? std::max(total, value) : total + value;
        } else if (answer.Points[i] != 0 || answer.Factor[i] != 1.0) {
            answer.Points[i] = 0;
            answer.Factor[i] = 1.0;
            changed = true;
        }
    }
    return total;
}

ScoreSource ScoreSourceOf(bool autoScore, int linkAnswerFlag, int answerKind) {
    // Checked first, so the output file wins over automatic allocation.
    if (linkAnswerFlag == LINK_OUTPUT_SCORE || answerKind == ANSWER_SUBMIT) return ScoreSource::OutputFile;
    return autoScore ? ScoreSource::Automatic : ScoreSource::Typed;
}

}  // namespace kx
