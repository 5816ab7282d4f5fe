// What the Error Report window needs of the error list: its texts, the line it measures for
// its scroll range, its stored place on the screen and the jump from a line to its item.
#pragma once

#include <deque>
#include <string>
#include <utility>

#include "document/app_state_types.h"
#include "text/cp932.h"

namespace kx {

class CKXAuthorDoc;

/// The window's caption, its two buttons and the tool tip of the Jump button.
inline const std::string ERROR_REPORT_CAPTION = Cp932Literal(u8"エラー レポート - Kexomind Author");
inline const std::string ERROR_REPORT_JUMP_BUTTON = Cp932Literal(u8"ジャンプ");
inline const std::string ERROR_REPORT_CLOSE_BUTTON = Cp932Literal(u8"閉じる(&C)");
inline const std::string ERROR_REPORT_JUMP_TIP =
    Cp932Literal(u8"選択項目のプロパティ ページを表示します。");
/// The profile section and values of the window's top-left corner in screen pixels.
inline const std::string ERROR_REPORT_SECTION = "Error Report";
inline const std::string ERROR_REPORT_LEFT = "Left";
inline const std::string ERROR_REPORT_TOP = "Top";

/// The index of the longest line of list (the first among lines of equal length); -1 for an
/// empty list.
[[nodiscard]] int FindLongestReportLine(const std::deque<ReportEntry>& list);

/// The stored top-left corner of the window brought onto the screen: a coordinate more than 16
/// pixels beyond the size of a maximised window becomes that size itself.
[[nodiscard]] std::pair<int, int> PlaceReportWindow(int left, int top, int maximisedWidth,
                                                    int maximisedHeight);

/// What a jump from a line of the list did.
enum class ReportJump {
    NoDocument,  ///< no document is attached: nothing happens
    NoItem,      ///< the line or its item does not exist (any more): the window beeps
    Selected     ///< the main window was told to select the item
};

/// The jump of the window's Jump button and of a double click: finds the item of line `line`
/// of list by its kind and record index and sends WM_KX_SELECT_ITEM with the item's tree index
/// to the main window. The list and the window stay as they are.
ReportJump JumpToReportLine(CKXAuthorDoc* doc, const std::deque<ReportEntry>& list, int line);

}  // namespace kx
