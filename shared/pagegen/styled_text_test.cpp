/*
 * Checks the exact bytes that the styling and tag removal of the template writer give for short
 * inputs. Each test walks a table of cases and names the current case in a trace, so a failure
 * points at its row. Nothing is shared between the tests, and the functions are called without a
 * writer object.
 */
#include <gtest/gtest.h>

#include <optional>

#include "pagegen/html_template_writer.h"

namespace kx {
namespace {

using W = CHtmlTemplateWriter;

// The expected strings fix the nesting order from the outside in: div, sup or sub, b, i, u, font.
// They also fix the blanks inside the font tag, so a change of spacing there fails the test.
TEST(FormatStyledText, WrapsTheTextInTheTagsOfItsStyle) {
    struct Case {
        const char* what;
        std::optional<HtmlTextFormat> format;
        int align;
        int effect;
        bool br;
        std::string expected;
    };
    const Case cases[] = {
        {"no format, no style", std::nullopt, 0, 0, false, "T"},
        {"heading 2, bold, underline, centred, subscript, br",
         HtmlTextFormat{2, -1, HTML_TEXT_BOLD | HTML_TEXT_UNDERLINE, 0}, 2, 2, true,
         "<div align=\"center\"><sub><b><u><font  size=\"5\">T</font></u></b></sub><br></div>"},
        {"heading size wins over font size", HtmlTextFormat{1, -1, 0, 3}, 0, 0, false,
         "<font  size=\"6\">T</font>"},
        {"colour alone", HtmlTextFormat{0, 0x336699, 0, 0}, 0, 0, false,
         "<font color=\"#996633\" >T</font>"},
        {"colour and font size, all flags", HtmlTextFormat{0, 0x0000FF, 7, 2}, 1, 1, false,
         "<div align=\"left\"><sup><b><i><u><font color=\"#FF0000\" size=\"2\">T</font></u></i></b></sup></div>"},
        {"plain format writes no font", HtmlTextFormat{0, -1, 0, 0}, 3, 0, true,
         "<div align=\"right\">T<br></div>"},
        {"heading 3", HtmlTextFormat{3, -1, HTML_TEXT_ITALIC, 0}, 0, 0, false,
         "<i><font  size=\"4\">T</font></i>"},
        {"heading above 3 writes nothing", HtmlTextFormat{4, -1, 1, 0}, 2, 1, true, ""},
        {"unknown alignment and effect add nothing", std::nullopt, 4, 3, false, "T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty optional becomes a null pointer, which AppendStyledText treats as no flags and
        // no font tag.
        const HtmlTextFormat* format = c.format ? &*c.format : nullptr;
        EXPECT_EQ(W::FormatStyledText("T", c.br, format, c.align, c.effect), c.expected);
    }
}

// The row with bytes 0x95 0x5C checks that they come through unchanged on both sides of a removed
// tag.
TEST(StripTags, RemovesTagsAndOuterWhiteSpace) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"<b>Bold</b> title", "Bold title"},
        {"a < b", "a  b"},                 // a "<" without ">" goes alone; both blanks stay
        {"  \t<i> x </i>\r\n", " x "},     // ends trimmed first, blanks left by the removal stay
        {"a<<b>c", "ac"},
        {"x>y", "x>y"},
        {"", ""},
        {"\x95\x5C<br>\x95\x5C", "\x95\x5C\x95\x5C"},
        {"<unclosed", "unclosed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(W::StripTags(c.text), c.expected);
    }
}

}  // namespace
}  // namespace kx
