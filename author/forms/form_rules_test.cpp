// The forms' rules without a window: text limits, typed numbers and the style exchange with the
// application's format state.
#include "forms/form_rules.h"

#include <gtest/gtest.h>

#include "document/kx_message_ids.h"
#include "document/test_document.h"
#include "text/cp932.h"

namespace kx {
namespace {

TEST(FormRules, TextsThatReachTheFieldSizeAreCutOnACharacterBoundary) {
    const std::string kanji = Cp932Literal(u8"漢");  // two bytes
    struct Case {
        const char* name;
        std::string text;
        std::size_t field;
        std::optional<std::string> expected;
    };
    // The two rows with a kanji lie on either side of the cut at 255 bytes. After 254 letters the
    // character would lose its second byte, so it is dropped and 254 bytes remain; after 253
    // letters it ends exactly at the cut and is kept.
    const Case cases[] = {
        {"one byte below the limit stays", std::string(255, 'a'), 256, std::nullopt},
        {"the field size is cut to size - 1", std::string(256, 'a'), 256, std::string(255, 'a')},
        {"300 bytes of a title", std::string(300, 'a'), 256, std::string(255, 'a')},
        {"a two-byte character at byte 255 goes whole", std::string(254, 'a') + kanji + "bb", 256,
         std::string(254, 'a')},
        {"a two-byte character ending at byte 255 stays", std::string(253, 'a') + kanji + "b", 256,
         std::string(253, 'a') + kanji},
        {"a long text of exactly 65535 bytes stays", std::string(65535, 'x'), 65536, std::nullopt},
        {"a long text of one byte more is cut", std::string(65536, 'x'), 65536, std::string(65535, 'x')},
        {"a URL of 300 bytes", std::string(300, 'u'), 260, std::string(259, 'u')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CutTooLongText(c.text, c.field), c.expected);
    }
}

TEST(FormRules, TheTooLongMessageNamesTheFieldSize) {
    // Both sides of these comparisons go through Cp932Literal, so a wrong conversion would pass
    // here. The byte comparison after them is what pins the encoding.
    EXPECT_EQ(TooLongTextMessage(256), Cp932Literal(u8"文字列が長過ぎます。(256 以下)"));
    EXPECT_EQ(TooLongTextMessage(65536), Cp932Literal(u8"文字列が長過ぎます。(65536 以下)"));
    // Pinned bytes: "文字列" in CP932.
    EXPECT_EQ(TooLongTextMessage(260).substr(0, 6), "\x95\xB6\x8E\x9A\x97\xF1");
}

TEST(FormRules, TypedNumbers) {
    EXPECT_EQ(ParseTypedNumber(""), 0);
    EXPECT_EQ(ParseTypedNumber("0"), 0);
    EXPECT_EQ(ParseTypedNumber("99"), 99);
    EXPECT_EQ(ParseTypedNumber("07"), 7);
    // Digits before a stray character still count, so the result is 12 and not 0.
    EXPECT_EQ(ParseTypedNumber("12x"), 12);
}

TEST(FormRules, StyleGoesToTheFormatStateAsCommandsAndComesBackAsIndexes) {
    testing::TestDocument t;
    FontStyle font{.Heading = 2, .FontSize = 7, .Bold = 1, .Italic = 0, .Underline = 1, .ColorSpecified = 1,
                   .Color = 0x0080FF};
    PushFontToApp(font, t.app);
    PushAlignToApp(3, t.app);
    PushCharEffectToApp(1, t.app);
    PushLineBreakToApp(0, t.app);
    EXPECT_EQ(t.app.m_nHeadingCmd, HEADING_COMMANDS[2]);
    // Index 7 is the last entry of the size table: 8 gives -1 further down.
    EXPECT_EQ(t.app.m_nFontSizeCmd, FONT_SIZE_COMMANDS[7]);
    EXPECT_EQ(t.app.m_nAlignCmd, ALIGN_COMMANDS[3]);
    EXPECT_EQ(t.app.m_nCharEffectCmd, CHAR_EFFECT_COMMANDS[1]);
    EXPECT_EQ(t.app.m_bLineBreak, 0);
    // The whole style makes the round trip, so a member left out of either direction shows up
    // here.
    EXPECT_EQ(FontFromApp(t.app), font);
    EXPECT_EQ(AlignFromApp(t.app), 3);
    EXPECT_EQ(CharEffectFromApp(t.app), 1);

    // "None" (-1) and indexes outside a table give command -1, and -1 comes back as -1.
    PushFontToApp(FontStyle{.Heading = -1, .FontSize = 8}, t.app);
    PushAlignToApp(-1, t.app);
    EXPECT_EQ(t.app.m_nHeadingCmd, -1);
    EXPECT_EQ(t.app.m_nFontSizeCmd, -1);
    EXPECT_EQ(t.app.m_nAlignCmd, -1);
    EXPECT_EQ(FontFromApp(t.app).Heading, -1);
    EXPECT_EQ(AlignFromApp(t.app), -1);
    // Any nonzero flag of the application is stored as 1.
    t.app.m_bBold = 5;
    EXPECT_EQ(FontFromApp(t.app).Bold, 1);
}

TEST(FormRules, TabScrollsAControlThatIsPartlyOutOfViewHalfItsHeightBelowTheTop) {
    // The view starts at 100, as if the form were already scrolled, so a result measured from the
    // view instead of the form would differ.
    const FormRect visible{0, 100, 300, 400};
    struct Case {
        const char* name;
        FormRect control;
        std::optional<std::pair<int, int>> target;
    };
    // In the row right of the view, width 61 and height 31 halve to 30 and 15, giving 280 - 30 =
    // 250 and 390 - 15 = 375. In the last row height 5 halves to 2, so y is 393; it scrolls at all
    // because its bottom equals the view's exclusive bottom.
    const Case cases[] = {
        {"inside stays", {10, 150, 100, 170}, std::nullopt},
        {"half below the bottom", {10, 390, 100, 420}, std::pair{0, 375}},
        {"above the top", {10, 80, 100, 120}, std::pair{0, 60}},
        {"right of the view too", {280, 390, 341, 421}, std::pair{250, 375}},
        {"odd heights truncate", {10, 395, 100, 400}, std::pair{0, 393}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<FormPoint> target = ChaseFocusScrollTarget(c.control, visible);
        // Stops the test when just one side has a target, so the block below can read both.
        ASSERT_EQ(target.has_value(), c.target.has_value());
        if (target) {
            EXPECT_EQ(target->x, c.target->first);
            EXPECT_EQ(target->y, c.target->second);
        }
    }
}

TEST(FormRules, AFormatChangeSetsOnlyItsOwnFields) {
    testing::TestDocument t;
    t.app.m_nHeadingCmd = HEADING_COMMANDS[1];
    t.app.m_nAlignCmd = ALIGN_COMMANDS[2];
    t.app.m_bLineBreak = 0;
    t.app.m_nCharEffectCmd = CHAR_EFFECT_COMMANDS[2];

    CommentRecord record;
    // The opposite of the application's 0, so that both a write that comes too early and one that
    // never comes are noticed.
    record.LineBreakAfter = 1;
    const RecordStyleFields fields{&record.Font, &record.Align, &record.LineBreakAfter, &record.CharEffect};
    EXPECT_TRUE(ApplyFormatChange(FormatChange::Font, t.app, fields));
    EXPECT_EQ(record.Font.Heading, 1);
    // Align still has its starting value although the application holds index 2: the font change
    // must leave it alone.
    EXPECT_EQ(record.Align, 0);
    EXPECT_EQ(record.LineBreakAfter, 1);
    EXPECT_TRUE(ApplyFormatChange(FormatChange::Align, t.app, fields));
    EXPECT_EQ(record.Align, 2);
    EXPECT_TRUE(ApplyFormatChange(FormatChange::LineBreak, t.app, fields));
    EXPECT_EQ(record.LineBreakAfter, 0);
    EXPECT_EQ(record.CharEffect, 0);
    EXPECT_TRUE(ApplyFormatChange(FormatChange::CharEffect, t.app, fields));
    EXPECT_EQ(record.CharEffect, 2);

    // A record without a character effect refuses that change.
    UnitRecord unit;
    // Three initialisers leave charEffect at its default null, which is how a record says it has
    // no such field.
    EXPECT_FALSE(ApplyFormatChange(FormatChange::CharEffect, t.app, {&unit.Font, &unit.Align, &unit.LineBreakAfter}));
    // Comparing with a fresh record shows that the refused change wrote nothing at all.
    EXPECT_EQ(unit, UnitRecord{});

    EXPECT_EQ(FormatChangeOf(static_cast<int>(ID_FORM_FONT_CHANGED)), FormatChange::Font);
    EXPECT_EQ(FormatChangeOf(static_cast<int>(ID_FORM_ALIGN_CHANGED)), FormatChange::Align);
    EXPECT_EQ(FormatChangeOf(static_cast<int>(ID_FORM_LINEBREAK_CHANGED)), FormatChange::LineBreak);
    EXPECT_EQ(FormatChangeOf(static_cast<int>(ID_FORM_SCRIPT_CHANGED)), FormatChange::CharEffect);
    // A form command outside the four must not be taken for one of them.
    EXPECT_EQ(FormatChangeOf(static_cast<int>(ID_FORM_VALIGN_CHANGED)), std::nullopt);
}

}  // namespace
}  // namespace kx
