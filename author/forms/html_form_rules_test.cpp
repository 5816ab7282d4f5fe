/*
 * Checks the window-free rules of the HTML form and the cutting of overlong path text. The command
 * and path cases are tables run in a loop, with SCOPED_TRACE naming the failing row. An expected
 * nullopt means no usable command in the first table and no cut needed in the second.
 */
#include "forms/html_form_rules.h"

#include <gtest/gtest.h>

#include "forms/form_rules.h"
#include "text/cp932.h"

namespace kx {
namespace {

using Arguments = std::vector<std::string>;

TEST(HtmlFormRules, EditCommandTakesTheTextBeforeTheFirstMarkerAndTheFile) {
    // The blank in the folder name shows that the file stays one argument even where the marker is
    // not quoted.
    const std::string file = "/tmp/kx dir/KXA1.htm";
    struct Case {
        const char* command;
        std::optional<Arguments> expected;
    };
    const Case cases[] = {
        {"editor %1", Arguments{"editor", file}},
        // A quoted marker: the opening quote groups the file, the closing one is dropped.
        {"\"/opt/my editor/edit\" \"%1\"", Arguments{"/opt/my editor/edit", file}},
        {"editor --new  \"%1\" --wait %1", Arguments{"editor", "--new", file}},
        {"editor --file=%1", Arguments{"editor", "--file=" + file}},
        {"editor %U", std::nullopt},
        {"", std::nullopt},
        {"%1", std::nullopt},
        {"  \"%1\"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(EditCommandArguments(c.command, file), c.expected);
    }
}

TEST(HtmlFormRules, TemplateDialogTexts) {
    const HtmlTemplateRequest request = MakeHtmlTemplateRequest("/prog/Templates/html/", "/a/b.htm");
    EXPECT_EQ(request.title, Cp932Literal(u8"HTML ファイルを開く"));
    EXPECT_EQ(request.filter, Cp932Literal(u8"Web ページ (*.htm,*.html)|*.htm;*.html|すべてのファイル (*.*)|*.*||"));
    EXPECT_EQ(request.defaultExtension, "htm");
    EXPECT_EQ(request.initialFolder, "/prog/Templates/html/");
    EXPECT_EQ(request.fileName, "/a/b.htm");
    // The bytes are spelled out instead of going through Cp932Literal, so an error in that
    // conversion cannot hide on both sides of the comparison.
    EXPECT_EQ(ReplaceFragmentQuestion(), "\x8c\xbb\x8d\xdd\x82\xcc\x90\xdd\x92\xe8\x82\xf0\x8f\x89\x8a\xfa\x89\xbb"
                                         "\x82\xb5\x82\xc4\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81\x42");
    // The position of the line break equals the first sentence's length in bytes, so the break
    // follows it directly.
    EXPECT_EQ(AssociatedEditDoneQuestion().find('\n'), Cp932Literal(u8"関連付けされたプログラムでの編集は終了しましたか?").size());
}

TEST(HtmlFormRules, PathFieldKeeps259BytesWithoutAHalfCharacter) {
    const std::string kanji = Cp932Literal(u8"漢");
    struct Case {
        std::string typed;
        std::optional<std::string> kept;
    };
    // The field's 260 bytes include the terminating zero, which leaves 259 for text. In the last
    // row 257 + 2 + 1 makes 260 bytes: only the "q" goes, and the two-byte character ends exactly
    // at byte 259.
    const Case cases[] = {
        {std::string(259, 'p'), std::nullopt},
        {std::string(260, 'p'), std::string(259, 'p')},
        // The 259th byte would be the lead byte of a two-byte character: it goes too.
        {std::string(258, 'p') + kanji, std::string(258, 'p')},
        {std::string(257, 'p') + kanji + "q", std::string(257, 'p') + kanji},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.size());
        EXPECT_EQ(CutTooLongText(c.typed, FILE_PATH_FIELD_SIZE), c.kept);
    }
    // The message names the field size, 260, not the 259 bytes that can be kept.
    EXPECT_EQ(TooLongTextMessage(FILE_PATH_FIELD_SIZE), Cp932Literal(u8"文字列が長過ぎます。(260 以下)"));
}

}  // namespace
}  // namespace kx
