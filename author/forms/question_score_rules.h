// The score rules of the question form: the limits of the typed score and factor, the points a
// question shows, the per-answer total and where the points come from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "document/answer_record.h"

namespace kx {

inline constexpr int QUESTION_SCORE_MAX = 9999;
inline constexpr double QUESTION_FACTOR_MAX = 100.0;

/// A typed score that the form puts back: above 9999, or above 9999 points with the factor.
[[nodiscard]] bool IsScoreOutOfRange(std::int32_t score, double factor);
/// A typed factor that the form puts back: above 100.00, or above 9999 points with the score.
[[nodiscard]] bool IsFactorOutOfRange(double factor, std::int32_t score);

/// The value of a typed decimal: its leading number, 0 for a text without one.
[[nodiscard]] double ParseTypedDecimal(std::string_view text);
/// A factor as the form shows it ("%0.2f").
[[nodiscard]] std::string FactorText(double factor);
/// The points of a question as the form shows them: "%d 点" with score x factor cut to an
/// integer (CP932).
[[nodiscard]] std::string QuestionPointsText(std::int32_t score, double factor);

/// The score of a question scored per answer: over the correct candidates points x factor cut
/// to an integer, the largest for a combo box and a numeric range, the sum for the others.
/// Every candidate not marked correct loses its points (0) and factor (1.0); changed tells
/// whether the answer record must be stored.
[[nodiscard]] std::int32_t TakePerAnswerScore(AnswerRecord& answer, bool& changed);

/// Where a question's points come from, as the form's indicators show it.
enum class ScoreSource { Typed, Automatic, OutputFile };
/// The output file when the question's hyperlink answer carries the score or its answer sends
/// the answers, else automatic allocation when the material allocates, else typed.
[[nodiscard]] ScoreSource ScoreSourceOf(bool autoScore, int linkAnswerFlag, int answerKind);

}  // namespace kx
