/*
 * Builds short Japanese status and alert texts by joining fixed pieces from Cp932Literal with
 * decimal numbers or caller text. Pieces are joined as bytes with no conversion, so inserted text
 * must already be in the literals' encoding.
 */
#include "shell/frame_texts.h"

#include "constants/kx_constants.h"
#include "text/cp932.h"

namespace kx {

std::string ItemPositionText(int position, int count) {
    static const std::string prefix = Cp932Literal(u8"項目: ");
    return prefix + std::to_string(position) + "/" + std::to_string(count);
}

// With total 80 and openAnswers 2 the text ends in "80 (2?)"; at zero or below the bracket is left
// out.
std::string ScoreTotalText(int total, int openAnswers) {
    static const std::string prefix = Cp932Literal(u8"配点合計: ");
    std::string text = prefix + std::to_string(total);
    if (openAnswers > 0) text += " (" + std::to_string(openAnswers) + "?)";
    return text;
}

std::string ScoreTotalLimitText() {
    return Cp932Literal(u8"配点合計が最大値を超えました。(") + std::to_string(SCORE_TOTAL_LIMIT) +
           Cp932Literal(u8" 以下)");
}

std::string BrowserCodeText(int browser) {
    // Keeps the index inside BROWSER_CODES; a value outside 0 to BROWSER_COUNT - 1 gives an empty
    // string.
    if (browser < 0 || browser >= BROWSER_COUNT) return {};
    return BROWSER_CODES[browser];
}

std::string ErrorReportAlertText(int lines) {
    return Cp932Literal(u8"入力エラーが") + std::to_string(lines) + Cp932Literal(u8"箇所あります。");
}

std::string FindReportAlertText(int lines) {
    return Cp932Literal(u8"教材ツリーの") + std::to_string(lines) + Cp932Literal(u8"項目が該当します。");
}

// The searched bytes go between the quotes unchanged, without escaping or shortening.
std::string FindNothingText(std::string_view searched) {
    return Cp932Literal(u8"文字列\"") + std::string(searched) + Cp932Literal(u8"\"は見つかりません。");
}

// Built on the first call; the reference stays valid until static destruction at exit.
const std::string& NoSelectedItemText() {
    static const std::string text =
        Cp932Literal(u8"教材ツリーに選択項目がありません。\n項目を何れか一つ選択してください。");
    return text;
}

const std::string& TitleExistsText() {
    static const std::string text = Cp932Literal(u8"新しいタイトルは既に存在します。");
    return text;
}

}  // namespace kx
