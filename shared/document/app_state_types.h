// The small records that the application state keeps for its windows: report lines, offered
// controls, the blanks of the cloze wizard, the answer editor's copied comments and the click
// areas of an answer.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "document/answer_record.h"
#include "document/fixed_text.h"
#include "document/media_records.h"

namespace kx {

/// One line of the error report or of the find results: the item it concerns (kind and record
/// index; a report window selects the node with both) and the line shown.
struct ReportEntry {
    std::int32_t Kind = 0;         ///< ItemKind
    std::int32_t RecordIndex = 0;
    std::int32_t Reserved = 0;     ///< set to 0 by the text search; no report window reads it
    FixedText<256> Text{};

    friend bool operator==(const ReportEntry&, const ReportEntry&) = default;
};

/// An ActiveX control offered by the control form: its class id and its full type name.
struct ControlListEntry {
    ControlClassId Clsid{};
    std::string Name;

    friend bool operator==(const ControlListEntry&, const ControlListEntry&) = default;
};

/// Candidates of one cloze blank.
inline constexpr int CLOZE_CANDIDATE_SLOTS = 10;
/// Blanks of one cloze text.
inline constexpr int CLOZE_ITEM_LIMIT = 20;

/// One blank of the cloze wizard: the marked word, where it stands in the wizard's text
/// (positions as the wizard's edit control counts them) and its answer candidates.
struct ClozeItem {
    std::int32_t CandidateCount = 0;  ///< 1 to 10
    std::int32_t Start = 0;
    std::int32_t End = 0;
    std::array<std::string, CLOZE_CANDIDATE_SLOTS> Candidates;
    std::string Word;  ///< holds no line break

    friend bool operator==(const ClozeItem&, const ClozeItem&) = default;
};

/// A field-for-field copy of the comment block of an AnswerRecord without its element counts
/// (the application keeps those apart, as the paste command's enabling reads them alone).
struct CopiedAnswerComments {
    PerCandidate<std::string> Html;
    PerCandidate<std::array<std::int32_t, COMMENT_ELEMENT_SLOTS>> ElementKinds{};
    CommentElementTexts Texts;
    CommentElementTexts Images;
    CommentElementTexts LinkNames;
    CommentElementTexts LinkUrls;

    friend bool operator==(const CopiedAnswerComments&, const CopiedAnswerComments&) = default;
};

/// A rectangle in pixels (left, top, right, bottom); all zero is the empty rectangle.
struct AreaRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    friend bool operator==(const AreaRect&, const AreaRect&) = default;
};

}  // namespace kx
