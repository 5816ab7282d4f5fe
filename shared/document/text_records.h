// The records of the items that carry text or text formatting: Unit, Question, Comment,
// Sentence, Hint, Line, Horizon, Html, Link and KxaFile, with the format blocks they share.
//
// Records are plain values: copying one copies every field and text. A value-initialised record
// ({}) is the zero record: every number 0, every text empty. Style fields (Heading, FontSize,
// Align, CharEffect) hold positions in the shared command tables, -1 for none.
#pragma once

#include <cstdint>
#include <string>

#include "constants/kx_constants.h"
#include "document/fixed_text.h"

namespace kx {

/// The size of the path and link fields of the records (char[260]).
inline constexpr std::size_t RECORD_PATH_SIZE = 260;
using PathField = FixedText<RECORD_PATH_SIZE>;

/// The character format of a text: heading, size, bold, italic, underline and colour.
struct FontStyle {
    std::int32_t Heading = 0;   ///< position in HEADING_COMMANDS
    std::int32_t FontSize = 0;  ///< position in FONT_SIZE_COMMANDS
    std::int32_t Bold = 0;
    std::int32_t Italic = 0;
    std::int32_t Underline = 0;
    std::int32_t ColorSpecified = 0;
    std::int32_t Color = 0;  ///< COLORREF: red in the lowest byte, then green, then blue

    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

/// The size of a vertically set text.
struct VerticalFormat {
    std::int32_t Spacing = 0;  ///< spacing of the characters in points
    std::int32_t Width = 0;    ///< width of the text box in millimetres
    std::int32_t Height = 0;   ///< height of the text box in millimetres

    friend bool operator==(const VerticalFormat&, const VerticalFormat&) = default;
};

/// The format of an indent title; the title itself is the node's name.
struct UnitRecord {
    std::int32_t LineBreakAfter = 0;
    FontStyle Font;
    std::int32_t Align = 0;

    friend bool operator==(const UnitRecord&, const UnitRecord&) = default;
};

/// The format of a question title and the scoring of the question.
struct QuestionRecord {
    std::int32_t LineBreakAfter = 0;
    FontStyle Font;
    std::int32_t Align = 0;
    std::int32_t Score = 0;
    double Factor = 0.0;  ///< points on the page: Score x Factor, fraction cut off
    std::int32_t ScoreUnit = 0;  ///< 0 per question, 1 per answer

    friend bool operator==(const QuestionRecord&, const QuestionRecord&) = default;
};

/// The record of an explanation (Comment) or of a question text (Sentence): both have the same
/// fields. The kind parameter only keeps the two record types apart.
template <ItemKind K>
struct TextBodyRecord {
    std::string Text;
    std::int32_t LineBreakAfter = 0;
    FontStyle Font;
    std::int32_t Align = 0;
    std::int32_t CharEffect = 0;  ///< position in CHAR_EFFECT_COMMANDS
    std::int32_t VerticalWriting = 0;
    VerticalFormat Vertical;

    friend bool operator==(const TextBodyRecord&, const TextBodyRecord&) = default;
};
using CommentRecord = TextBodyRecord<ITEM_COMMENT>;
using SentenceRecord = TextBodyRecord<ITEM_SENTENCE>;

/// A hint: its text in a fixed format that no editor changes.
struct HintRecord {
    std::string Text;
    std::int32_t LineBreakAfter = 0;
    FontStyle Font;

    friend bool operator==(const HintRecord&, const HintRecord&) = default;
};

/// Line breaks (Line) or horizontal rules (Horizon): how many the item puts on the page.
template <ItemKind K>
struct CountRecord {
    std::int32_t Count = 0;

    friend bool operator==(const CountRecord&, const CountRecord&) = default;
};
using LineRecord = CountRecord<ITEM_LINE>;
using HorizonRecord = CountRecord<ITEM_HORIZON>;

/// An HTML fragment and the file it was taken from (the path is never converted).
struct HtmlRecord {
    PathField Path;
    std::string Text;
    std::int32_t LineBreakAfter = 0;
    std::int32_t Align = 0;
    FontStyle Font;

    friend bool operator==(const HtmlRecord&, const HtmlRecord&) = default;
};

/// A hyperlink.
struct LinkRecord {
    PathField Text;
    PathField Url;
    std::int32_t LineBreakAfter = 0;
    std::int32_t Align = 0;
    FontStyle Font;
    std::int32_t NewWindow = 0;  ///< 1: target "_blank", otherwise "_self"

    friend bool operator==(const LinkRecord&, const LinkRecord&) = default;
};

/// An inserted document file. These records live only while the document is open.
struct KxaFileRecord {
    PathField Path;
    std::int32_t LineBreakAfter = 0;

    friend bool operator==(const KxaFileRecord&, const KxaFileRecord&) = default;
};

}  // namespace kx
