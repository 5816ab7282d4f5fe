// The texts of the find string dialog and of the find results window (CP932), converted once
// from the UTF-8 literals here.
#pragma once

#include <string>
#include <string_view>

#include "text/cp932.h"

namespace kx {

/// The find string dialog: caption, the label of the text box, Cancel and the box's tool tip.
inline const std::string FIND_STRING_CAPTION = Cp932Literal(u8"文字列の検索");
inline const std::string FIND_STRING_LABEL = Cp932Literal(u8"検索文字列(&N):");
inline const std::string FIND_STRING_CANCEL = Cp932Literal(u8"キャンセル");
inline const std::string FIND_STRING_TIP = Cp932Literal(u8"この位置に検索する文字列を入力してください。");

/// The caption of the find results window before the searched text is put in front of it.
inline const std::string FIND_REPORT_CAPTION = Cp932Literal(u8"検索結果 - Kexomind Author");

/// The caption of the find results window for searched: the text in double quotation marks,
/// then "の" and FIND_REPORT_CAPTION.
[[nodiscard]] std::string FindReportCaption(std::string_view searched);

}  // namespace kx
