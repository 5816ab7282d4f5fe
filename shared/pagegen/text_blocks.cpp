// The unit, question and text blocks of the template writer, the score fields of an answer and
// the view anchor of the preview.
#include "pagegen/html_template_writer.h"

#include <string>

#include "pagegen/page_text.h"

namespace kx {

// The name section is written even when Name is empty, with empty text in its place; the comment
// section appears only when Comment holds a value, which may itself be an empty string.
bool CHtmlTemplateWriter::WriteUnit(const UnitBlockInfo& info) {
    m_strValue.clear();
    AppendStyledText(m_strValue, info.Name.value_or(""), info.LineBreak != 0,
                     FormatOrNone(info.NameFormat), info.Align, 0);
    WriteExpanded(TemplateSection::UNIT_NAME, {"%NAME"}, {m_strValue});
    if (info.Comment) {
        WriteExpanded(TemplateSection::UNIT_COMMENT, {"%STR"},
                      {FormatStyledText(*info.Comment, info.CommentLineBreak != 0,
                                        FormatOrNone(info.CommentFormat), 0, 0)});
    }
    // Adds an empty line after the line end that the section already wrote, so a unit ends in two
    // CR LF pairs.
    return WriteNewLines(1);
}

bool CHtmlTemplateWriter::WriteQuestionName(std::string_view text, bool bLineBreak,
                                            const HtmlTextFormat* format, int align, bool bMark) {
    // For browser 1 WriteResultMark() can write a line break of its own after the mark, so a
    // marked name goes without one there. In the other case that method ignores its bLineBreak and
    // the name keeps its break.
    if (m_nBrowser == 1 && bMark) bLineBreak = false;
    return WriteSectionWithText(Section(TemplateSection::MONDAI_NAME), "%NAME", text, bLineBreak,
                                format, align, 0);
}

// The text gets no format, alignment or break, and markup in it reaches the page as it stands:
// "<b>Q</b>" comes out unchanged.
bool CHtmlTemplateWriter::WriteQuestionTitle(std::string_view text) {
    return WriteExpanded(TemplateSection::MONDAI_TITLE, {"%NAME"}, {text});
}

bool CHtmlTemplateWriter::WriteResultMark(int number, bool bLineBreak, std::string_view src) {
    // Outside browser 1 the section's lines go out raw: number, src and bLineBreak have no effect,
    // and a "%NUM" in the template stays in the page.
    if (m_nBrowser != 1) return WriteSection(Section(TemplateSection::MONDAI_SEIGO), false);
    WriteExpanded(TemplateSection::MONDAI_SEIGO, {"%NUM", "%SRC"}, {std::to_string(number), src});
    return bLineBreak ? WriteLineBreaks(1) : true;
}

// Vertical text is expanded twice: first into the horizontal section, then that result becomes
// %STR of the vertical one. With "t" and a layout of 2, 40, 50 the fixture gives "<sv 2 40
// 50><s>t</s></sv>". A null layout means horizontal text.
bool CHtmlTemplateWriter::WriteTextBlock(TemplateSection horizontal, TemplateSection vertical,
                                         std::string_view text, bool bLineBreak,
                                         const HtmlTextFormat* format, int align, int script,
                                         const VerticalTextLayout* layout) {
    // Netscape pages have no vertical writing: their text stands horizontally.
    if (!layout || m_nBrowser == 1) {
        return WriteSectionWithText(Section(horizontal), "%STR", text, bLineBreak, format, align,
                                    script);
    }
    // The line break is held back here (false) and written after the vertical section instead;
    // passed on, it would land inside the box of the vertical text.
    const std::string inner =
        ExpandSectionWithText(Section(horizontal), "%STR", text, false, format, align, script);
    WriteExpanded(vertical, {"%SPACING", "%WIDTH", "%HEIGHT", "%STR"},
                  {std::to_string(layout->Spacing), std::to_string(layout->Width),
                   std::to_string(layout->Height), inner},
                  false, true);
    return bLineBreak ? WriteLineBreaks(1) : true;
}

bool CHtmlTemplateWriter::WriteCommentText(std::string_view text, bool bLineBreak,
                                           const HtmlTextFormat* format, int align, int script,
                                           const VerticalTextLayout* vertical) {
    return WriteTextBlock(TemplateSection::MONDAI_COMMENT, TemplateSection::MONDAI_COMMENT_TATE,
                          text, bLineBreak, format, align, script, vertical);
}

bool CHtmlTemplateWriter::WriteSentenceText(std::string_view text, bool bLineBreak,
                                            const HtmlTextFormat* format, int align, int script,
                                            const VerticalTextLayout* vertical) {
    return WriteTextBlock(TemplateSection::MONDAI_STR, TemplateSection::MONDAI_STR_TATE, text,
                          bLineBreak, format, align, script, vertical);
}

bool CHtmlTemplateWriter::WriteHint(std::string_view id, std::string_view hint,
                                    const HtmlTextFormat* /*format*/, bool bClickHint) {
    const std::string idText(id);
    const std::string hintText(hint);
    if (m_nBrowser != 1) {
        // %ID2 has to be given along with %ID, since %ID also matches the start of "%ID2" and
        // would leave the "2" standing. Here the two ids differ by a final "T".
        return WriteExpanded(TemplateSection::MONDAI_HINT, {"%ID2", "%ID", "%STR"},
                             {idText + "T", idText, hintText});
    }
    // The link either calls the page's clickHint() with the id or shows the hint itself in an
    // alert. Only the alert puts the hint into a script literal, so only there is it escaped:
    // "it's" becomes "it\'s", while %STR below gets the unchanged text.
    const std::string href = bClickHint ? "javascript:clickHint('" + idText + "');"
                                        : "javascript:alert('" + EscapeScriptLiteral(hintText) + "');";
    return WriteExpanded(TemplateSection::MONDAI_HINT, {"%HREF", "%ID", "%STR"},
                         {href, idText, hintText});
}

// Expands the score section once per point into one string and writes that in a single call. All
// fields share the same id, and an empty list puts nothing on the page, not even a count.
bool CHtmlTemplateWriter::WriteScoreFields(std::string_view id, const TextList& points,
                                           const char* className) {
    const std::string idText(id);
    const std::string classText = "class=\"" + std::string(className ? className : "") + "\"";
    const std::string count = std::to_string(points.size());
    std::string out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Stays empty from the second entry on, so %LENGTH is replaced by nothing there. For three
        // points the first field alone carries the 3, as a length attribute or, for browser 1, as
        // a hidden input named by the id plus "L".
        std::string length;
        if (i == 0) {
            length = m_nBrowser == 1 ? NamedHiddenInput(idText + "L", count)
                                     : "length=\"" + count + "\"";
        }
        const std::string_view names[] = {"%ID", "%POINT", "%CLASS", "%LENGTH"};
        // These are views: idText, classText and length must outlive the AppendExpanded() call, so
        // none of them can be a temporary built inside this list.
        const std::string_view values[] = {idText, points[i], classText, length};
        AppendExpanded(out, Section(TemplateSection::MONDAI_SCORE), names, values, false, false);
    }
    return WriteText(out);
}

bool CHtmlTemplateWriter::WriteViewAnchor(std::string_view name) {
    WriteExpanded(TemplateSection::VIEW_ANCHOR, {"%ANCHOR"}, {name});
    return WriteNewLines(1);
}

}  // namespace kx
