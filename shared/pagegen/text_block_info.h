// The records that the unit, question and text items hand to their page blocks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pagegen/html_text_format.h"

namespace kx {

/// The layout of vertically set text: spacing of the characters and the size of its box.
struct VerticalTextLayout {
    std::int32_t Spacing = 0;  ///< points
    std::int32_t Width = 0;    ///< millimetres
    std::int32_t Height = 0;   ///< millimetres
};

/// What an indent (Unit) block shows: its name and an optional comment, each with its format.
/// A format whose Heading is -1 counts as no format.
struct UnitBlockInfo {
    std::optional<std::string> Name{};
    HtmlTextFormat NameFormat{-1, -1, 0, 0};
    std::int32_t LineBreak = 0;
    /// 0 none, 1 left, 2 centre, 3 right.
    std::int32_t Align = 0;
    std::optional<std::string> Comment{};
    HtmlTextFormat CommentFormat{-1, -1, 0, 0};
    std::int32_t CommentLineBreak = 0;
};

}  // namespace kx
