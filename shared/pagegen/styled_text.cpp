// Styled text and tag removal of the template writer.
#include "pagegen/html_template_writer.h"

#include <cstdio>
#include <string>

#include "pagegen/page_text.h"

namespace kx {
namespace {

// Each tag stands at the index of its align number, so AlignOpening can index directly; entry 0 is
// empty and means no alignment.
constexpr std::string_view kAlignOpenings[] = {"", "<div align=\"left\">",
                                               "<div align=\"center\">", "<div align=\"right\">"};
constexpr const char* kEffectOpenings[] = {"", "<sup>", "<sub>"};
constexpr const char* kEffectClosings[] = {"", "</sup>", "</sub>"};

// Both blanks are written even when an attribute is absent, so heading 2 without a colour gives
// two blanks before size="5". The tests compare this text exactly.
std::string FontOpening(const HtmlTextFormat& format) {
    std::string color;
    if (format.Color != -1) color = "color=\"" + FormatHtmlColor(format.Color) + "\"";
    std::string size;
    // A heading takes precedence over FontSize: headings 1, 2 and 3 become sizes 6, 5 and 4.
    if (format.Heading != 0) {
        size = "size=\"" + std::to_string(7 - format.Heading) + "\"";
    } else if (format.FontSize != 0) {
        size = "size=\"" + std::to_string(format.FontSize) + "\"";
    }
    return "<font " + color + " " + size + ">";
}

}  // namespace

// The lowest byte is red and the third is blue, so 0x336699 becomes #996633. The masks keep each
// part to two digits, which with "#" and the final zero fills the 8 bytes exactly.
std::string FormatHtmlColor(std::int32_t color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(color) & 0xFFu,
                  (static_cast<unsigned>(color) >> 8) & 0xFFu,
                  (static_cast<unsigned>(color) >> 16) & 0xFFu);
    return text;
}

std::string_view AlignOpening(int align) {
    return align >= 1 && align <= 3 ? kAlignOpenings[align] : std::string_view();
}

std::string CHtmlTemplateWriter::FormatStyledText(std::string_view text, bool bBr,
                                                  const HtmlTextFormat* format, int align,
                                                  int effect) {
    std::string out;
    AppendStyledText(out, text, bBr, format, align, effect);
    return out;
}

void CHtmlTemplateWriter::AppendStyledText(std::string& out, std::string_view text, bool bBr,
                                           const HtmlTextFormat* format, int align, int effect) {
    // Returns before anything is written, so even the <br> and the alignment div are dropped.
    if (format && format->Heading > 3) return;
    const std::string_view alignOpening = AlignOpening(align);
    const bool aligned = !alignOpening.empty();
    // Also guards the index into the effect tables, which have entries for 0 to 2 only.
    const bool effected = effect == 1 || effect == 2;
    const int flags = format ? format->Flags : 0;
    const bool font = format && (format->Heading != 0 || format->Color != -1 || format->FontSize != 0);

    out += alignOpening;
    if (effected) out += kEffectOpenings[effect];
    if (flags & HTML_TEXT_BOLD) out += "<b>";
    if (flags & HTML_TEXT_ITALIC) out += "<i>";
    if (flags & HTML_TEXT_UNDERLINE) out += "<u>";
    if (font) out += FontOpening(*format);
    out.append(text);
    // Closings mirror the openings in reverse. The <br> comes after the effect's closing tag but
    // still inside the div.
    if (font) out += "</font>";
    if (flags & HTML_TEXT_UNDERLINE) out += "</u>";
    if (flags & HTML_TEXT_ITALIC) out += "</i>";
    if (flags & HTML_TEXT_BOLD) out += "</b>";
    if (effected) out += kEffectClosings[effect];
    if (bBr) out += "<br>";
    if (aligned) out += "</div>";
}

std::string CHtmlTemplateWriter::StripTags(std::string_view text) { return StripHtmlTags(text); }

}  // namespace kx
