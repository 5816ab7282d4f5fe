// The texts of the main window's status panes, alerts and messages (CP932), built without any
// window.
#pragma once

#include <string>
#include <string_view>

namespace kx {

/// The largest score total the material may have.
inline constexpr int SCORE_TOTAL_LIMIT = 9999;

/// String 61225 "項目: %d/%d": the 1-based position of the selected item and the item count.
[[nodiscard]] std::string ItemPositionText(int position, int count);
/// String 61215 "配点合計: %d", followed by " (%d?)" with the answers whose points stay open
/// when there are any.
[[nodiscard]] std::string ScoreTotalText(int total, int openAnswers);
/// String 61251 "配点合計が最大値を超えました。(%d 以下)" with SCORE_TOTAL_LIMIT.
[[nodiscard]] std::string ScoreTotalLimitText();
/// The browser code of status pane 2 ("IE", "NN"); empty for an index that is no browser.
[[nodiscard]] std::string BrowserCodeText(int browser);
/// The alert of a check with errors: "入力エラーが%d箇所あります。".
[[nodiscard]] std::string ErrorReportAlertText(int lines);
/// The alert of a search with results: "教材ツリーの%d項目が該当します。".
[[nodiscard]] std::string FindReportAlertText(int lines);
/// The message of a search without results: "文字列\"%s\"は見つかりません。".
[[nodiscard]] std::string FindNothingText(std::string_view searched);
/// The message without a selected tree item: "教材ツリーに選択項目がありません。\n" followed by
/// "項目を何れか一つ選択してください。".
[[nodiscard]] const std::string& NoSelectedItemText();
/// String 61207 "新しいタイトルは既に存在します。".
[[nodiscard]] const std::string& TitleExistsText();

}  // namespace kx
