// Scoring rules that the document's queries and the page writers share.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "constants/kx_constants.h"
#include "document/answer_record.h"
#include "document/text_records.h"

namespace kx {

/// True for an answer whose points stay open when the material is written: answer sending, and
/// a hyperlink answer whose output file carries the score.
[[nodiscard]] inline bool IsOpenScoreAnswer(const AnswerRecord& answer) {
    return answer.AnswerKind == ANSWER_SUBMIT ||
           (answer.AnswerKind == ANSWER_HYPERLINK && answer.LinkOutputKind == LINK_OUTPUT_SCORE);
}

/// points x factor with the fraction cut off. A product beyond the int range (only a damaged
/// record holds one) is held at the range's end; not-a-number gives 0.
[[nodiscard]] inline int TruncatedPoints(double points, double factor) {
    const double product = std::trunc(points * factor);
    if (std::isnan(product)) return 0;
    if (product >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (product <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(product);
}

/// The points of a question: Score x Factor with the fraction cut off.
[[nodiscard]] inline int QuestionPoints(const QuestionRecord& question) {
    return TruncatedPoints(question.Score, question.Factor);
}

/// The score that an answer's candidates give a question scored per answer: over the
/// candidates marked correct (Correct exactly 1, all ten slots), points x factor cut to an
/// integer; the largest of them (at least 0) for a combo box, a numeric range and a free input
/// that must match exactly, the sum for every other form.
[[nodiscard]] inline int AnswerCandidateScore(const AnswerRecord& answer) {
    const bool best = answer.AnswerKind == ANSWER_COMBOBOX ||
                      answer.AnswerKind == ANSWER_NUMERIC_RANGE ||
                      (answer.AnswerKind == ANSWER_FREE_INPUT && answer.MatchExact == 1);
    long long total = 0;
    for (int i = 0; i < ANSWER_CANDIDATE_SLOTS; ++i) {
        if (answer.Correct[i] != 1) continue;
        const int value = TruncatedPoints(answer.Points[i], answer.Factor[i]);
        total = best ? std::max<long long>(total, value) : total + value;
    }
    return static_cast<int>(std::clamp<long long>(total, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

}  // namespace kx
