// The tag menu's work on text: wrapping a selection, sizes and colours, and taking tags out.
#include "forms/tag_text.h"

#include <gtest/gtest.h>

#include "forms/form_command_ids.h"
#include "text/cp932.h"

namespace kx {
namespace {

// Checks the three cases of InsertTags: a selection, a bare caret and two-byte characters. In the
// first, the selection 1 to 2 moves by the 3 characters of the opening bold tag to 4 and 5.
TEST(TagText, WrappingKeepsTheSameTextSelectedInsideTheTags) {
    const TagPair bold = *StyleTagsOf(ID_HTML_BOLD);
    const TaggedText middle = InsertTags("abc", 1, 2, bold);
    EXPECT_EQ(middle.text, "a<b>b</b>c");
    EXPECT_EQ(middle.selStart, 4);
    EXPECT_EQ(middle.selEnd, 5);

    // Equal start and end mean nothing is selected, so the whole text is wrapped and the caret
    // goes to 0, not to its old place.
    const TaggedText whole = InsertTags("abc", 1, 1, bold);
    EXPECT_EQ(whole.text, "<b>abc</b>");
    EXPECT_EQ(whole.selStart, 0);
    EXPECT_EQ(whole.selEnd, 0);

    // Positions count characters: a two-byte character is one position.
    const std::string kana = Cp932Literal(u8"あいう");
    const TaggedText japanese = InsertTags(kana, 1, 2, FontSizeTags(3));
    EXPECT_EQ(japanese.text, Cp932Literal(u8"あ<font size=\"3\">い</font>う"));
    // The opening font tag is 15 characters long. Counting bytes would give 2 + 15 here, as the
    // kana before the selection takes two bytes.
    EXPECT_EQ(japanese.selStart, 1 + 15);
    EXPECT_EQ(japanese.selEnd, 2 + 15);
}

TEST(TagText, TheTagsOfEachCommand) {
    struct Case {
        int command;
        const char* open;
        const char* close;
    };
    // The pairs are written out again instead of being read from the table under test, so a wrong
    // tag there shows up as a mismatch.
    const Case cases[] = {
        {ID_HTML_BOLD, "<b>", "</b>"},          {ID_HTML_ITALIC, "<i>", "</i>"},
        {ID_HTML_UNDERLINE, "<u>", "</u>"},     {ID_HTML_STRIKE, "<strike>", "</strike>"},
        {ID_HTML_SUP, "<sup>", "</sup>"},       {ID_HTML_SUB, "<sub>", "</sub>"},
        {ID_HTML_STRONG, "<strong>", "</strong>"}, {ID_HTML_EM, "<em>", "</em>"},
        {ID_HTML_SAMP, "<samp>", "</samp>"},    {ID_HTML_DFN, "<dfn>", "</dfn>"},
        {ID_HTML_CITE, "<cite>", "</cite>"},    {ID_HTML_VAR, "<var>", "</var>"},
        {ID_HTML_KBD, "<kbd>", "</kbd>"},       {ID_HTML_CODE, "<code>", "</code>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const std::optional<TagPair> tags = StyleTagsOf(c.command);
        // ASSERT, not EXPECT, because the next lines dereference the optional.
        ASSERT_TRUE(tags);
        EXPECT_EQ(tags->open, c.open);
        EXPECT_EQ(tags->close, c.close);
    }
    // The colour command has its own branch in OnCommand and must not be taken for a style.
    EXPECT_FALSE(StyleTagsOf(ID_HTML_COLOR));
    EXPECT_EQ(FontSizeTags(7).open, "<font size=\"7\">");
    EXPECT_EQ(RubyTags().close, Cp932Literal(u8"<rt>ふりがな<rp></ruby>"));
    // Red 255, green 128, blue 0 (COLORREF: red in the lowest byte).
    EXPECT_EQ(TextColorTags(0x0080FF).open, "<font color=\"FF8000\">");
    EXPECT_EQ(BackColorTags(0x0080FF).open, "<span style=\"background-color: #FF8000\">");
    EXPECT_EQ(BackColorTags(0x0080FF).close, "</span>");
}

TEST(TagText, RemovingFormattingTags) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
        int removals;
    };
    // The counts are of stretches cut, not of tags: in the ruby case the opening tag is one cut,
    // and everything from "<rt>" through "</ruby>" is the second. The bold tag with a class stays
    // because the entry searched for includes the closing bracket.
    const Case cases[] = {
        {"a ruby goes with its reading", Cp932Literal(u8"<ruby>漢字<rt>ふりがな<rp></ruby>です"),
         Cp932Literal(u8"漢字です"), 2},
        {"upper-case tags match", "<B>one</B> <I>two</I>", "one two", 4},
        {"a font tag with attributes goes whole", "<font size=\"3\" color=\"FF0000\">x</font>", "x", 2},
        {"a span with a style", "<SPAN style=\"background-color: #FF8000\">y</span>", "y", 2},
        {"a bold tag with attributes is not a bold tag", "<b class=\"x\">z", "<b class=\"x\">z", 0},
        {"nothing to remove", "plain", "plain", 0},
    };
    for (const Case& c : cases) {
        // Puts the case's name into a failure message, since the checks are shared by the whole
        // table.
        SCOPED_TRACE(c.name);
        const RemovedTags result = RemoveFormattingTags(c.text);
        EXPECT_EQ(result.text, c.expected);
        EXPECT_EQ(result.removals, c.removals);
    }
}

}  // namespace
}  // namespace kx
