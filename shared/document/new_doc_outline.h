// The outline of a new teaching material that the new-document wizard leaves for the document.
#pragma once

#include <cstdint>
#include <deque>

namespace kx {

/// The wizard's answers: the items of one question, one answer form and candidate count for all
/// answers, the scoring and the number of questions. The application object holds one; the
/// wizard's Finish fills it, the document builds the next new material from it while
/// BuildPending is set. Nothing here is checked: the wizard keeps the ranges noted below.
struct NewDocOutline {
    /// 1: the next new document is built from this outline.
    std::int32_t BuildPending = 0;
    /// The ItemKind of each item of a question, in item order (Comment, Sentence, Answer, Image,
    /// Animation, Hint, Line, Horizon or Sound; at least one Answer).
    std::deque<std::int32_t> Kinds;
    /// AnswerKind of every answer: combo box, choice, free input or hyperlink.
    std::int32_t AnswerForm = 0;
    /// LinkOutputKind of every answer: what a hyperlink answer's output file carries.
    std::int32_t OutputKind = 0;
    /// Candidates of every answer, 1 to 10.
    std::int32_t CandidateCount = 0;
    /// Score of every question when scores are not allocated automatically, 0 to 9999.
    std::int32_t QuestionScore = 0;
    /// Total score of the material when they are, 0 to 9999.
    std::int32_t TotalScore = 0;
    /// 1: allocate TotalScore over the questions; 0: every question gets QuestionScore.
    std::int32_t AutoScore = 0;
    /// Number of questions, 1 to 900.
    std::int32_t QuestionCount = 0;
    /// 1 while the wizard moves on from its answer page with hyperlink answers and score output.
    std::int32_t ScoreNotNeeded = 0;
};

}  // namespace kx
