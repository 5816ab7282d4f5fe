// The display format of one styled text on a page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

/// Bits of HtmlTextFormat::Flags.
inline constexpr std::int32_t HTML_TEXT_BOLD = 1;
inline constexpr std::int32_t HTML_TEXT_ITALIC = 2;
inline constexpr std::int32_t HTML_TEXT_UNDERLINE = 4;

/// Heading, colour, bold/italic/underline flags and font size of a styled text. A missing format
/// (a null pointer where one is taken) means plain text.
struct HtmlTextFormat {
    /// 0 standard text, 1 to 3 heading level 1 to 3; above 3 the text is not written at all.
    std::int32_t Heading = 0;
    /// Colour with red in the lowest byte, then green, then blue; -1 for none.
    std::int32_t Color = -1;
    /// HTML_TEXT_BOLD, HTML_TEXT_ITALIC and HTML_TEXT_UNDERLINE combined.
    std::int32_t Flags = 0;
    /// 0 standard, 1 to 7 the HTML font size.
    std::int32_t FontSize = 0;
};

/// The format, or none (null) when its Heading is -1: how records mark a format left out.
[[nodiscard]] inline const HtmlTextFormat* FormatOrNone(const HtmlTextFormat& format) {
    return format.Heading == -1 ? nullptr : &format;
}

/// A colour (red in the lowest byte, then green, then blue) as "#RRGGBB" in upper-case hex.
[[nodiscard]] std::string FormatHtmlColor(std::int32_t color);

/// The <div> that aligns a block by the alignment index (1 left, 2 centre, 3 right); empty for
/// any other index, which aligns nothing.
[[nodiscard]] std::string_view AlignOpening(int align);

/// The align attribute of an image effect index (1 top, 2 centre, 3 bottom); empty for any
/// other index.
[[nodiscard]] std::string_view EffectAttribute(int effect);

/// name="value" of a size in pixels, or empty for a size not given (-1).
[[nodiscard]] std::string SizeAttribute(std::string_view name, int value);

}  // namespace kx
