/*
 * Checks the conversion of clipboard HTML bytes and the cutting out of the marked fragment, on
 * fixed byte strings that need no display or clipboard.
 */
#include "shell/clipboard_html.h"

#include <gtest/gtest.h>

#include "text/cp932.h"

namespace kx {
namespace {

TEST(ClipboardHtml, Utf8BecomesEntitiesReferencesAndCodePage932) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string local;
    };
    // The number of '?' shows where decoding resumes after a bad sequence. In "overlong", C0 and
    // AF fail alone, E0 refuses 80 as its second byte and takes only itself, then 80 and AF fail
    // alone: five. In "cut short before ASCII", E3 81 is one valid beginning, so it gives one '?'
    // and the A survives.
    const Case cases[] = {
        {"plain text", "<b>a</b>", "<b>a</b>"},
        {"e acute", "<b>\xC3\xA9</b>", "<b>&eacute;</b>"},
        {"first and last Latin-1 names", "\xC2\xA0\xC3\xBF", "&nbsp;&yuml;"},
        {"full-width character", "\xEF\xBC\x9C", Cp932Literal(u8"＜")},
        {"U+0099 by its old name", "\xC2\x99", "&trade;"},
        {"euro sign", "\xE2\x82\xAC", "&#128;"},
        {"trade mark sign", "\xE2\x84\xA2", "&#153;"},
        {"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC", Cp932Literal(u8"日本")},
        {"no code page 932 form", "\xD0\x96x", Cp932Literal(u8"Ж") + "x"},
        {"four-byte character", "a\xF0\x9F\x98\x80" "b", "a&#128512;b"},
        {"cut short at the end", "a\xE3\x81", "a?"},
        {"cut short before ASCII", "\xE3\x81" "A", "?A"},
        {"lone continuation bytes", "\x80\xBF", "??"},
        {"overlong", "\xC0\xAF\xE0\x80\xAF", "?????"},
        {"surrogate", "\xED\xA0\x80", "???"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"four-byte lead cut short", "\xF0\x9F\x98", "?"},
    };
    // EXPECT lets the remaining cases run after a failure, and the name tells which one failed.
    for (const Case& c : cases) EXPECT_EQ(Utf8ToLocalText(c.utf8), c.local) << c.name;
}

TEST(ClipboardHtml, FragmentIsTakenBetweenTheMarkersWhenBothAreThere) {
    const std::string marked =
        "Version:0.9\r\nStartHTML:71\r\n<html><body>\r\n<!--StartFragment--><b>x</b><!--EndFragment-->\r\n</body>";
    EXPECT_EQ(HtmlFragmentOf(marked), "<b>x</b>");
    // A start marker without its end marker cuts nothing, and the marker itself stays in the
    // result.
    EXPECT_EQ(HtmlFragmentOf("<html><!--StartFragment--><b>x</b></html>"), "<html><!--StartFragment--><b>x</b></html>");
    EXPECT_EQ(HtmlFragmentOf("<b>y</b>"), "<b>y</b>");
}

}  // namespace
}  // namespace kx
