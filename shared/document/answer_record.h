// The record of an Answer item: the answer form of a question, its candidates with their
// correct marks and points, the settings of the single forms and the comments shown after
// answering.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "document/text_records.h"

namespace kx {

/// Candidate rows of an answer (every candidate array has this many slots).
inline constexpr int ANSWER_CANDIDATE_SLOTS = 10;
/// Candidate groups of a matching answer.
inline constexpr int ANSWER_GROUP_SLOTS = 3;
/// Correct combinations of a matching answer.
inline constexpr int MATCH_COMBO_SLOTS = 10;
/// Correct orders of an order-choice answer, and positions in each.
inline constexpr int ORDER_ANSWER_SLOTS = 10;
inline constexpr int ORDER_POSITION_SLOTS = 10;
/// Elements of one answer comment.
inline constexpr int COMMENT_ELEMENT_SLOTS = 16;

/// What the output file of a hyperlink answer carries.
enum LinkOutputKind : std::int32_t {
    LINK_OUTPUT_ANSWER = 0,
    LINK_OUTPUT_SCORE = 1
};

/// The kinds of the elements of an answer comment (COMMENT_ELEMENT_KIND_NAMES order).
enum CommentElementKind : std::int32_t {
    COMMENT_ELEMENT_TEXT = 0,
    COMMENT_ELEMENT_IMAGE = 1,
    COMMENT_ELEMENT_LINK = 2,
    COMMENT_ELEMENT_BREAK = 3
};

template <class T>
using PerCandidate = std::array<T, ANSWER_CANDIDATE_SLOTS>;
/// [comment][element] texts of the answer comments.
using CommentElementTexts = PerCandidate<std::array<std::string, COMMENT_ELEMENT_SLOTS>>;

/// The answer of a question, in memory order. Arrays by candidate have ten slots whatever
/// CandidateCount says; slots at or beyond the count keep their values.
struct AnswerRecord {
    /// Every member has its initialiser below. Declared here and defaulted after the struct, so
    /// that a value-initialised record (a store's emplace_back()) is not first zero-filled
    /// whole, some 20 KB, before the members are initialised one by one.
    AnswerRecord() noexcept;

    std::int32_t AnswerKind = 0;  ///< AnswerKind
    std::int32_t CandidateCount = 0;
    std::int32_t MaxChars = 0;
    std::int32_t GroupCount = 0;
    std::int32_t Columns = 0;
    std::int32_t Rows = 0;
    std::int32_t MatchExact = 0;
    std::int32_t MatchContainsAll = 0;
    std::int32_t MatchIgnoreCase = 0;
    PerCandidate<std::int32_t> Correct{};
    PerCandidate<double> Factor{};
    PerCandidate<std::int32_t> Points{};
    /// [candidate][group]
    PerCandidate<std::array<FixedText<256>, ANSWER_GROUP_SLOTS>> CandidateText;
    std::int32_t MatchComboCount = 0;
    /// "%02d" per group: the row chosen in each group, e.g. "0102".
    std::array<FixedText<8>, MATCH_COMBO_SLOTS> MatchCombos;
    std::int32_t MatchAllCombos = 0;
    std::int32_t OrderAnswerCount = 0;
    /// [order][position]: 1-based candidate row, 0 for a position not set.
    std::array<std::array<std::int32_t, ORDER_POSITION_SLOTS>, ORDER_ANSWER_SLOTS> OrderPositions{};
    FixedText<32> OrderConnective;
    std::int32_t OrderVertical = 0;
    PathField LinkName;
    PathField LinkUrl;
    PathField LinkOutputFile;
    std::int32_t LinkOutputKind = 0;  ///< LinkOutputKind
    std::int32_t CommentsEnabled = 0;
    PerCandidate<std::string> CommentHtml;
    PerCandidate<std::int32_t> CommentElementCount{};
    /// [comment][element]: CommentElementKind in display order.
    PerCandidate<std::array<std::int32_t, COMMENT_ELEMENT_SLOTS>> CommentElementKinds{};
    /// [comment][n]: data of the n-th element of each kind (packed per kind).
    CommentElementTexts CommentTexts;
    CommentElementTexts CommentImages;
    CommentElementTexts CommentLinkNames;
    CommentElementTexts CommentLinkUrls;
    std::int32_t CommentsFromFirstAnswer = 0;
    std::int32_t LineBreakAfter = 0;

    friend bool operator==(const AnswerRecord&, const AnswerRecord&) = default;
};

inline AnswerRecord::AnswerRecord() noexcept = default;

}  // namespace kx
