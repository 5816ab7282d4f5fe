/*
 * Compares the exact bytes that the unit, question, text, hint and score methods of the template
 * writer put on a page with the expected ones. The writer takes its sections from the fixture
 * frame_sections.htm, so a change to that file changes the expected strings here too. Most blocks
 * stand in one table of name, browser, write call and result. Script escaping is checked directly
 * on its function, and the score fields go through Block().
 */
#include <gtest/gtest.h>

#include <functional>

#include "pagegen/page_test_support.h"
#include "pagegen/page_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

// The writer methods tested here only ask whether the browser is 1, so 0 stands for the branch
// taken by any other value.
constexpr int IE = 0;
constexpr int NN = 1;

/// What write puts on a page of the frame fixture for browser.
std::string Block(int browser, const std::function<bool(CHtmlTemplateWriter&)>& write) {
    return WrittenBlock("frame_sections.htm", browser, write);
}

TEST(TextBlocks, UnitsQuestionsAndTexts) {
    // The first field must not be -1: WriteUnit() would then treat the format as none, and the
    // "<b>" expected in the unit row would be missing.
    const HtmlTextFormat bold{0, -1, HTML_TEXT_BOLD, 0};
    // Spacing, width and height are three different numbers, so a mix-up of the placeholders shows
    // in "<cv 2 40 50>".
    const VerticalTextLayout layout{2, 40, 50};
    // Align 1, 2 and 3 wrap the text in a left, center or right div, and 0 adds none. A CR LF
    // inside a text becomes "<br>". The place of the final break tells the two layouts apart:
    // horizontal text has it inside the section, as in "<br></c>", while vertical text has it
    // after the section's line end, as in "</cv>\r\n<br>".
    ExpectBlocks("frame_sections.htm", {
        {"unit", IE,
         [&](auto& w) { return w.WriteUnit({.Name = "U", .NameFormat = bold, .LineBreak = 1, .Align = 3}); },
         "unit:<div align=\"right\"><b>U</b><br></div>\r\n\r\n"},
        {"unit with comment, no name format", IE,
         [&](auto& w) { return w.WriteUnit({.Name = std::nullopt, .Comment = "c\r\nd", .CommentLineBreak = 1}); },
         "unit:\r\nunit-comment:c<br>d<br>\r\n\r\n"},
        {"question name", IE,
         [&](auto& w) { return w.WriteQuestionName("Q1", true, &bold, 1, true); },
         "question:<div align=\"left\"><b>Q1</b><br></div>\r\n\r\n"},
        {"marked question name on Netscape loses its line break", NN,
         [&](auto& w) { return w.WriteQuestionName("Q1", true, nullptr, 0, true); },
         "question:Q1\r\n\r\n"},
        {"unmarked question name on Netscape", NN,
         [&](auto& w) { return w.WriteQuestionName("Q1", true, nullptr, 0, false); },
         "question:Q1<br>\r\n\r\n"},
        {"question title is not styled", IE,
         [&](auto& w) { return w.WriteQuestionTitle("<b>Q</b>"); }, "title:<b>Q</b>\r\n"},
        {"result mark, Internet Explorer: raw lines", IE,
         [&](auto& w) { return w.WriteResultMark(-1, true, "") && w.WriteText("|"); },
         "<mark %NUMsrc=%SRC>|"},
        {"result mark, Netscape", NN,
         [&](auto& w) { return w.WriteResultMark(3, true, "supecer1815.gif"); },
         "<mark 3\r\nsrc=supecer1815.gif>\r\n<br>"},
        {"result mark, Netscape, no line break", NN,
         [&](auto& w) { return w.WriteResultMark(0, false, "s.gif"); },
         "<mark 0\r\nsrc=s.gif>\r\n"},
        {"comment", IE,
         [&](auto& w) { return w.WriteCommentText("a\r\nb", true, nullptr, 0, 1, nullptr); },
         "<c><sup>a<br>b</sup><br></c>\r\n\r\n"},
        {"sentence", IE,
         [&](auto& w) { return w.WriteSentenceText("s", false, &bold, 2, 0, nullptr); },
         "<s><div align=\"center\"><b>s</b></div></s>\r\n\r\n"},
        {"vertical comment", IE,
         [&](auto& w) { return w.WriteCommentText("a\r\nb", true, &bold, 0, 0, &layout); },
         "<cv 2 40 50><c><b>a<br>b</b></c></cv>\r\n<br>"},
        {"vertical sentence, no line break", IE,
         [&](auto& w) { return w.WriteSentenceText("t", false, nullptr, 0, 0, &layout); },
         "<sv 2 40 50><s>t</s></sv>\r\n"},
        // Netscape pages have no vertical writing: the text is kept, written horizontally.
        {"vertical comment on Netscape stands horizontally", NN,
         [&](auto& w) { return w.WriteCommentText("a\r\nb", true, &bold, 0, 0, &layout); },
         "<c><b>a<br>b</b><br></c>\r\n\r\n"},
        {"vertical sentence on Netscape stands horizontally", NN,
         [&](auto& w) { return w.WriteSentenceText("t", false, nullptr, 2, 0, &layout); },
         "<s><div align=\"center\">t</div></s>\r\n\r\n"},
        {"hint, Internet Explorer", IE,
         [&](auto& w) { return w.WriteHint("ID_KXA_H_0001", "it's %ID", nullptr, true); },
         "<hint %HREF ID_KXA_H_0001T ID_KXA_H_0001>it's %ID</hint>\r\n"},
        // Netscape gives no %ID2, so %ID takes the start of it.
        {"hint, Netscape, click", NN,
         [&](auto& w) { return w.WriteHint("ID_KXA_H_0002", "h", nullptr, true); },
         "<hint javascript:clickHint('ID_KXA_H_0002'); ID_KXA_H_00022 ID_KXA_H_0002>h</hint>\r\n"},
        // The alert's string literal gets the text escaped; the hint itself shows it unchanged.
        {"hint, Netscape preview: an alert of the escaped text", NN,
         [&](auto& w) { return w.WriteHint("ID_KXA_H_0003", "it's", nullptr, false); },
         "<hint javascript:alert('it\\'s'); ID_KXA_H_00032 ID_KXA_H_0003>it's</hint>\r\n"},
        {"view anchor", IE, [&](auto& w) { return w.WriteViewAnchor("A_KXA_VIEW"); },
         "<a name=A_KXA_VIEW>\r\n\r\n"},
    });
}

TEST(TextBlocks, HintTextsInAScriptLiteralAreEscapedForIt) {
    // "表" is 0x95 0x5C: its trail byte is a backslash that must stay as it is.
    const std::string table = Cp932Literal(u8"表");
    // Stops the test if the character does not convert to these two bytes, since the row built
    // from it would then prove nothing about trail bytes.
    ASSERT_EQ(table, "\x95\x5C");
    struct Row {
        std::string text;
        std::string escaped;
    };
    // The bytes 95 5C 27 must become 95 5C 5C 27: only the apostrophe gains a backslash. Escaping
    // byte by byte would double the trail byte as well and break the character. The double quote,
    // percent sign and ampersand turn into \x codes, because the literal stands in a link, where
    // an HTML attribute or a URL gives them a meaning of their own.
    const Row rows[] = {
        {"it's", "it\\'s"},
        {"a\\b", "a\\\\b"},
        {"two\r\nlines", "two\\r\\nlines"},
        {"\"q\" 50% &amp;", "\\x22q\\x22 50\\x25 \\x26amp;"},
        {table + "'", table + "\\'"},
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(EscapeScriptLiteral(row.text), row.escaped);
    }
}

// The fields follow each other without line ends, so each expected text is one unbroken run. In
// the second and third entries the blank before ">" is what remains around the emptied %LENGTH.
TEST(TextBlocks, ScoreFieldsCarryTheirCountOnTheFirstEntryOnly) {
    const TextList points = {"5", "3", "0"};
    EXPECT_EQ(Block(IE, [&](auto& w) { return w.WriteScoreFields("ID_KXA_P_0001", points, "C_KXA_POINT_TYPE"); }),
              "<score ID_KXA_P_0001 5 class=\"C_KXA_POINT_TYPE\" length=\"3\">"
              "<score ID_KXA_P_0001 3 class=\"C_KXA_POINT_TYPE\" >"
              "<score ID_KXA_P_0001 0 class=\"C_KXA_POINT_TYPE\" >");
    // A single point is also the first one, so it carries the count 1, here as a hidden input set
    // in the place of %LENGTH. The null class name still gives a class attribute, with nothing in
    // it.
    EXPECT_EQ(Block(NN, [&](auto& w) { return w.WriteScoreFields("ID_KXA_P_0002", {"7"}, nullptr); }),
              "<score ID_KXA_P_0002 7 class=\"\" <input name=\"ID_KXA_P_0002L\" type=\"hidden\" value=\"1\">>");
    // With no points the section is never expanded, so there is no first field to carry a count of
    // 0.
    EXPECT_EQ(Block(IE, [&](auto& w) { return w.WriteScoreFields("x", {}, nullptr); }), "");
}

}  // namespace
}  // namespace kx
