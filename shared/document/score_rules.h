// Scoring rules that the document's queries and the page writers share.
#pragma once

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

/// The points of a question: Score x Factor with the fraction cut off. A product beyond the int
/// range (only a damaged record holds one) is held at the range's end; not-a-number gives 0.
[[nodiscard]] inline int QuestionPoints(const QuestionRecord& question) {
    const double points = std::trunc(question.Score * question.Factor);
    if (std::isnan(points)) return 0;
    if (points >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (points <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(points);
}

}  // namespace kx
