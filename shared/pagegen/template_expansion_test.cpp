/*
 * Checks how template lines are expanded: which name wins at a placeholder, that inserted values
 * are not searched again, when quotes in values are escaped, and when CR LF becomes <br>. The
 * first tests feed single lines to ReplacePlaceholders, mostly through a shared table runner. The
 * last two go through the section functions, which apply the same replacement to each line and
 * join the results.
 */
#include <gtest/gtest.h>

#include "pagegen/html_template_writer.h"

namespace kx {
namespace {

using W = CHtmlTemplateWriter;

// names and values pair up by index; when one list is longer, its surplus entries are ignored.
struct ReplaceCase {
    const char* what;
    std::string line;
    TextList names;
    TextList values;
    std::string expected;
};

// Runs with the line break conversion off, so CR LF has to be tested separately.
void ExpectReplaced(const std::vector<ReplaceCase>& cases) {
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(W::ReplacePlaceholders(c.line, c.names, c.values, false), c.expected);
    }
}

// At each "%" the first name in the list that matches is taken, not the longest. With %ID2 before
// %ID, the text %ID3 matches only %ID and leaves "3" behind, giving "one3".
TEST(ReplacePlaceholders, NamesTakeTheTemplateTextInListOrder) {
    ExpectReplaced({
        {"longer name given first", "[%ID2][%ID][%ID3]", {"%ID2", "%ID"}, {"two", "one"},
         "[two][one][one3]"},
        {"shorter name alone takes the longer one's start", "[%VALUE1][%VALUE]", {"%VALUE"}, {"v"},
         "[v1][v]"},
        {"%LEN inside %LENGTH", "%LENGTH/%LEN", {"%LEN"}, {"9"}, "9GTH/9"},
        {"shorter name given first wins", "%ID2", {"%ID", "%ID2"}, {"a", "b"}, "a2"},
        {"every occurrence, left to right", "%N-%N-%N", {"%N"}, {"x"}, "x-x-x"},
        {"no names", "plain %STR", {}, {}, "plain %STR"},
        {"a name without value stays", "%A %B", {"%A", "%B"}, {"a"}, "a %B"},
        {"an empty name replaces nothing", "abc", {""}, {"x"}, "abc"},
        {"a value may be empty", "<%STR>", {"%STR"}, {""}, "<>"},
        {"Japanese text around", "\x95\x5C%STR\x95\x5C", {"%STR"}, {"v"}, "\x95\x5Cv\x95\x5C"},
    });
}

// The last two rows guard the seams. In "%%AB" the first "%" matches no name and is copied, %A
// then vanishes, and the resulting "%B" must stay although %B is a name. A replacement that
// rescanned its own output would turn it into "x".
TEST(ReplacePlaceholders, InsertedValuesAreNeverSearchedAgain) {
    ExpectReplaced({
        {"a title holding a later name", "<title>%TITLE</title>%FILE", {"%TITLE", "%FILE"},
         {"Q %FILE", "<script>"}, "<title>Q %FILE</title><script>"},
        {"a value holding its own name", "%STR|%STR", {"%STR"}, {"[%STR]"}, "[%STR]|[%STR]"},
        {"author text holding %VALUE", "%STR=%VALUE", {"%STR", "%VALUE"}, {"%VALUE1 %VALUE", "7"},
         "%VALUE1 %VALUE=7"},
        {"an earlier name holding a later name", "%A", {"%A", "%B"}, {"%B", "b"}, "%B"},
        {"a name formed by a removal", "%%AB", {"%A", "%B"}, {"", "x"}, "%B"},
        {"a name formed by a value and the template", "%AB", {"%A", "%B"}, {"%", "x"}, "%B"},
    });
}

// Only template text decides whether a value stands inside quotes: an odd number of double quotes
// since the last open "<". Before %LINK there are three, so its quotes are escaped, and the quote
// within the value of %ID does not upset the count. The last row's name "%A%B" holds a second "%",
// which forces the replacement by pieces instead of the single scan.
TEST(ReplacePlaceholders, QuotesOfValuesInsideAQuotedAttributeAreEscaped) {
    ExpectReplaced({
        {"a quoted attribute", "<input value=\"%VALUE\">", {"%VALUE"}, {"a\"b"}, "<input value=\"a&quot;b\">"},
        {"the second attribute of a tag", "<a id=\"%ID\" href=\"%LINK\">%STR</a>", {"%ID", "%LINK", "%STR"},
         {"i\"d", "x.htm?q=\"1\"&r=2", "say \"hi\""}, "<a id=\"i&quot;d\" href=\"x.htm?q=&quot;1&quot;&r=2\">say \"hi\"</a>"},
        {"attributes put in whole, outside quotes", "<input %LENGTH %CLASS>", {"%LENGTH", "%CLASS"},
         {"length=\"3\"", "class=\"c\""}, "<input length=\"3\" class=\"c\">"},
        {"after the tag", "<b>%STR</b>", {"%STR"}, {"\""}, "<b>\"</b>"},
        {"no tag", "var s = \"%STR\";", {"%STR"}, {"\""}, "var s = \"\"\";"},
        {"ordinary values unchanged", "<img src=\"%SRC\" alt=\"\">", {"%SRC"}, {"a&b.gif"}, "<img src=\"a&b.gif\" alt=\"\">"},
        {"the slow path too", "<p title=\"%A%B\">", {"%A%B", "%A"}, {"x\"y", "z"}, "<p title=\"x&quot;y\">"},
    });
}

// Conversion runs over the finished line, after the values are in. Only the pair CR LF is
// converted, so the lone CR and LF in the second value stay as they are.
TEST(ReplacePlaceholders, CrLfInValuesBecomesBrOnlyWhenAsked) {
    const TextList names = {"%STR", "%TITLE"};
    const TextList values = {"one\r\ntwo\r\n", "a\rb\nc"};
    EXPECT_EQ(W::ReplacePlaceholders("%STR|%TITLE", names, values, true), "one<br>two<br>|a\rb\nc");
    EXPECT_EQ(W::ReplacePlaceholders("%STR|%TITLE", names, values, false), "one\r\ntwo\r\n|a\rb\nc");
    // A pair formed where a value meets the template text is converted too.
    EXPECT_EQ(W::ReplacePlaceholders("%STR\nx", {"%STR"}, {"a\r"}, true), "a<br>x");
    // The caller's lists are left as they were.
    EXPECT_EQ(names.size(), 2u);
    EXPECT_EQ(values.size(), 2u);
}

// The line end is added after a line's own conversion, so it stays CR LF even when the breaks
// inside values become <br>.
TEST(ExpandSection, ExpandsEachLineAndEndsLinesWhenAsked) {
    const TextList lines = {"<p>%STR</p>", "<i>%ID</i>"};
    const TextList names = {"%STR", "%ID"};
    const TextList values = {"a\r\nb", "7"};
    EXPECT_EQ(W::ExpandSection(lines, names, values, true, true),
              "<p>a<br>b</p>\r\n<i>7</i>\r\n");
    EXPECT_EQ(W::ExpandSection(lines, names, values, false, false), "<p>a\r\nb</p><i>7</i>");
    // Without lines there is no output, not even a line end.
    EXPECT_EQ(W::ExpandSection({}, names, values, true, true), "");
}

// This function always converts CR LF to <br> and never adds line ends. The <br> asked for by the
// flag is part of the styled value, so it lands after </b> but before </td>, and the second line,
// having no placeholder, is copied as it is.
TEST(ExpandSection, WithTextPutsTheStyledTextInWithoutLineEnds) {
    const HtmlTextFormat bold{0, -1, HTML_TEXT_BOLD, 0};
    EXPECT_EQ(W::ExpandSectionWithText({"<td>%STR</td>", "<br>"}, "%STR", "x\r\ny", true, &bold, 0, 0),
              "<td><b>x<br>y</b><br></td><br>");
    // A heading above 3 gives an empty value; the section is still expanded.
    const HtmlTextFormat hidden{4, -1, 0, 0};
    EXPECT_EQ(W::ExpandSectionWithText({"<td>%STR</td>"}, "%STR", "x", false, &hidden, 0, 0), "<td></td>");
}

}  // namespace
}  // namespace kx
