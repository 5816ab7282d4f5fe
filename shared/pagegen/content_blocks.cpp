// The blocks of content brought from outside: raw HTML, hyperlinks and ActiveX controls.
#include "pagegen/html_template_writer.h"

#include <string>

namespace kx {

// Goes through the raw variant of the section writer, so line ends inside the author's HTML are
// not turned into break tags as they are for plain text.
bool CHtmlTemplateWriter::WriteHtml(std::string_view text, bool bLineBreak,
                                    const HtmlTextFormat* format, int align) {
    return WriteSectionWithRawText(Section(TemplateSection::MONDAI_HTML), "%STR", text, bLineBreak,
                                   format, align, 0);
}

bool CHtmlTemplateWriter::WriteLink(std::string_view url, std::string_view text, bool bLineBreak,
                                    const HtmlTextFormat* format, int align, int newWindow) {
    // The buffer is a member shared with the styled section writer and is appended to, so without
    // this the previous block's text would come first.
    m_strValue.clear();
    AppendStyledText(m_strValue, text, bLineBreak, format, align, 0);
    // Only a newWindow of exactly 1 opens a new window; every other value stays in the same one.
    WriteExpanded(TemplateSection::MONDAI_LINK, {"%LINK", "%STR", "%TARGET"},
                  {url, m_strValue, newWindow == 1 ? "_blank" : "_self"});
    return WriteNewLines(1);
}

bool CHtmlTemplateWriter::WriteControl(std::string_view clsidText, std::string_view /*text*/,
                                       int width, int height, const TextList& paramLines,
                                       bool bLineBreak, int /*align*/) {
    // Skipping counts as success, so the item writer returns 0.
    if (m_nBrowser == 1) return true;  // no controls on Netscape pages
    std::string params;
    // Line ends go between the lines, none after the last.
    for (std::size_t i = 0; i < paramLines.size(); ++i) {
        if (i > 0) params += "\r\n";
        params += paramLines[i];
    }
    WriteExpanded(TemplateSection::MONDAI_CONTROL, {"%CLSID", "%WIDTH", "%HEIGHT", "%STR"},
                  {clsidText, std::to_string(width), std::to_string(height), params}, false, true);
    if (bLineBreak) WriteLineBreaks(1);
    return WriteNewLines(1);
}

}  // namespace kx
