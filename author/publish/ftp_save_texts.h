// The texts of the save by FTP: its messages (with the ids of the string table that holds them
// in the GUI), the status text of the upload, and the caption and filter of its browse dialog.
// CP932 bytes, converted once from the UTF-8 literals here.
#pragma once

#include <string>

#include "text/cp932.h"

namespace kx {

inline constexpr int IDS_TEMP_FILE_FAILED = 61214;
inline const std::string MSG_TEMP_FILE_FAILED =
    Cp932Literal(u8"テンポラリ ファイルの作成に失敗しました。");
inline constexpr int IDS_FTP_NOT_SET = 61216;
inline const std::string MSG_FTP_NOT_SET = Cp932Literal(u8"[FTP パスの情報] が設定ができていません。");
/// The status text while the browse dialog is open and during the upload.
inline constexpr int IDS_FTP_ONLINE = 61217;
inline const std::string MSG_FTP_ONLINE = Cp932Literal(u8"オンライン中...");
inline constexpr int IDS_FTP_SAVE_FAILED = 61218;
inline const std::string MSG_FTP_SAVE_FAILED =
    Cp932Literal(u8"Web ページとして FTP で保存に失敗しました。");
inline constexpr int IDS_FTP_SAVE_DONE = 61242;
inline const std::string MSG_FTP_SAVE_DONE =
    Cp932Literal(u8"Web ページとして FTP で保存が正常に終了しました。");
/// Followed by a blank line and one line per file that was not uploaded.
inline constexpr int IDS_FTP_FILES_NOT_SAVED = 61264;
inline const std::string MSG_FTP_FILES_NOT_SAVED =
    Cp932Literal(u8"次に示すファイルは FTP で保存できませんでした。");
/// A page name that cannot be a file of the upload folder (our own words).
inline const std::string MSG_FTP_PAGE_NAME_REFUSED =
    Cp932Literal(u8"このファイル名では FTP で保存できません。");

inline const std::string FTP_SAVE_TITLE = Cp932Literal(u8"Web ページとして FTP で保存");
inline const std::string FTP_BROWSE_FILTER = Cp932Literal(
    u8"HTML ファイル (*.htm*)|*.htm*|アクティブ サーバー ページ ファイル (*.asp)|*.asp|"
    u8"すべてのファイル (*.*)|*.*|");

}  // namespace kx
