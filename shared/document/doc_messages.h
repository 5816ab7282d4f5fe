// The message texts that the document model shows, with the ids of the string table that holds
// them in the GUI.
#pragma once

#include <string>

#include "text/cp932.h"

namespace kx {

inline constexpr int IDS_OUT_OF_MEMORY = 61239;
inline const std::string MSG_OUT_OF_MEMORY =
    Cp932Literal(u8"メモリ不足のため処理を継続できません。");

// ---- Document files ------------------------------------------------------------------------

/// A file that is no document of this program, or one made by a later version.
inline constexpr int IDS_NOT_A_DOCUMENT = 61209;
inline const std::string MSG_NOT_A_DOCUMENT = Cp932Literal(
    u8"Kexomind Author のドキュメントでないか、上位バージョンで作成されたドキュメントです。");
/// A document of a version too old to be read.
inline constexpr int IDS_OLD_DOCUMENT = 61248;
inline const std::string MSG_OLD_DOCUMENT = Cp932Literal(
    u8"古い Kexomind Author のドキュメントです。\nVersion 1.10 でファイルを更新してください。");
// Our own words where a file could not be opened, broke off or was damaged after a good
// header, or could not be saved; they have no string-table id.
inline const std::string MSG_FILE_CANNOT_OPEN = Cp932Literal(u8"ファイルを開けませんでした。");
inline const std::string MSG_FILE_DAMAGED =
    Cp932Literal(u8"ファイルが壊れているため、読み込めませんでした。");
inline const std::string MSG_FILE_SAVE_FAILED =
    Cp932Literal(u8"ファイルを保存できませんでした。保存先のファイルは変更されていません。");

}  // namespace kx
