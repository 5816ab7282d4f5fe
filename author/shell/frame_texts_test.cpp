/*
 * Checks two sets of plain functions without opening a window: the builders of status, alert and
 * message texts, and the filter for typed characters. The first case compares results with
 * literals converted from UTF-8 to code page 932, so a wrong encoding fails as surely as a wrong
 * word. The second runs one table of characters through both the digit and the decimal set. The
 * cases share no state.
 */
#include "shell/frame_texts.h"

#include <gtest/gtest.h>

#include "shell/char_filter.h"
#include "text/cp932.h"

namespace kx {
namespace {

TEST(FrameTexts, StatusPanesAndMessages) {
    EXPECT_EQ(ItemPositionText(3, 25), Cp932Literal(u8"項目: 3/25"));
    EXPECT_EQ(ScoreTotalText(120, 0), Cp932Literal(u8"配点合計: 120"));
    // A total above SCORE_TOTAL_LIMIT is still printed as it stands; the builder does not clamp it
    // to 9999.
    EXPECT_EQ(ScoreTotalText(10000, 2), Cp932Literal(u8"配点合計: 10000 (2?)"));
    EXPECT_EQ(ScoreTotalLimitText(), Cp932Literal(u8"配点合計が最大値を超えました。(9999 以下)"));
    EXPECT_EQ(BrowserCodeText(0), "IE");
    EXPECT_EQ(BrowserCodeText(1), "NN");
    EXPECT_EQ(BrowserCodeText(2), "");
    EXPECT_EQ(ErrorReportAlertText(4), Cp932Literal(u8"入力エラーが4箇所あります。"));
    EXPECT_EQ(FindReportAlertText(7), Cp932Literal(u8"教材ツリーの7項目が該当します。"));
    EXPECT_EQ(FindNothingText("abc"), Cp932Literal(u8"文字列\"abc\"は見つかりません。"));
    // The bytes of the messages in code page 932 ("教材" is 8B B3 8D DE).
    EXPECT_EQ(NoSelectedItemText().substr(0, 4), "\x8B\xB3\x8D\xDE");
    EXPECT_EQ(TitleExistsText(), Cp932Literal(u8"新しいタイトルは既に存在します。"));
}

TEST(CharFilter, DigitAndDecimalEditsTakeOnlyTheirCharacters) {
    const struct {
        char32_t ch;
        bool ctrl;
        CharFilterResult digits, decimal;
    } cases[] = {
        {U'7', false, CharFilterResult::Pass, CharFilterResult::Pass},
        {U'.', false, CharFilterResult::Refuse, CharFilterResult::Pass},
        {U'-', false, CharFilterResult::Refuse, CharFilterResult::Refuse},
        {U'\b', false, CharFilterResult::Pass, CharFilterResult::Pass},
        {U'\t', false, CharFilterResult::Refuse, CharFilterResult::Refuse},  // other controls beep
        {U'\r', false, CharFilterResult::Refuse, CharFilterResult::Refuse},
        {0x16, true, CharFilterResult::Pass, CharFilterResult::Pass},  // Ctrl+V pastes anything
        {U'x', true, CharFilterResult::Pass, CharFilterResult::Pass},
        {U'５', false, CharFilterResult::Refuse, CharFilterResult::Refuse},  // a full-width digit
        {0, false, CharFilterResult::Refuse, CharFilterResult::Refuse},
    };
    for (const auto& c : cases) {
        // The cast shows the code as a number, so the row for 0x16 is traced as 22.
        SCOPED_TRACE(static_cast<unsigned>(c.ch));
        EXPECT_EQ(FilterTypedChar(c.ch, c.ctrl, DIGIT_CHARS), c.digits);
        // Only the '.' row expects different results from the two sets, so that row alone would
        // reveal them swapped.
        EXPECT_EQ(FilterTypedChar(c.ch, c.ctrl, DECIMAL_CHARS), c.decimal);
    }
}

}  // namespace
}  // namespace kx
