// The texts of the batch save: its messages, captions and status texts. CP932 bytes, converted
// once from the UTF-8 literals here.
#pragma once

#include <string>

#include "text/cp932.h"

namespace kx {

inline const std::string MSG_BATCH_DOCUMENT_OPEN = Cp932Literal(
    u8"ドキュメント編集中は一括保存を実行できません。\n"
    u8"[ファイル]-[閉じる]で編集中のドキュメントを閉じてください。");
inline constexpr int IDS_BATCH_STOPPED = 61273;
inline const std::string MSG_BATCH_STOPPED = Cp932Literal(u8"一括保存を中断しました。");
inline const std::string MSG_BATCH_NOT_WRITABLE = Cp932Literal(u8"ファイルに書き込み許可がありません。");
/// After the first ten sources of a list: the number of the others.
inline const std::string MSG_BATCH_MORE_SOURCES =
    Cp932Literal(u8"その他 %d個の Kexomind Author ファイル(.kxa)ファイル\n");
/// A source that could not be read when its turn came (our own words): the path first.
inline const std::string MSG_BATCH_SOURCE_UNREADABLE =
    Cp932Literal(u8"'%s'\n\n教材ソース ファイルを開けませんでした。");
/// A setting name longer than its 128 bytes (our own words).
inline const std::string MSG_BATCH_SETTING_NAME_TOO_LONG =
    Cp932Literal(u8"設定名が長すぎます。\n半角 128 文字 (全角 64 文字) 以内で入力してください。");
/// Two sources of a setting would be written to one page (our own words): the page, then the
/// two sources.
inline const std::string MSG_BATCH_SHARED_OUTPUT = Cp932Literal(
    u8"'%s'\n\n次の 2 つの教材ソース ファイルが同じ教材 HTML ファイルに出力されます。\n"
    u8"%s\n%s\n\n重複しない出力先に変更してください。");

inline const std::string BATCH_CHECK_CAPTION = Cp932Literal(u8"一括チェック中...");
inline const std::string BATCH_SAVE_CAPTION = Cp932Literal(u8"一括保存中...");
/// The status text of each document: its number and the number of documents.
inline const std::string BATCH_STATUS_TEXT = Cp932Literal(u8"一括保存中... (%d/%d)");

/// The batch-save dialog's caption by mode (0 FTP, 1 local, 2 P2P).
inline const std::string BATCH_DIALOG_CAPTIONS[3] = {
    Cp932Literal(u8"一括保存 - [FTP]"), Cp932Literal(u8"一括保存 - [ローカル]"), Cp932Literal(u8"一括保存 - [P2P]")};
/// The heading of the lines under the closing message of a batch by FTP that give the addresses
/// of the pages written (our own words).
inline const std::string BATCH_FTP_SAVED_AT = Cp932Literal(u8"保存先:");
/// After the first ten addresses of pages written: the number of the others (our own words).
inline const std::string MSG_BATCH_MORE_PAGES = Cp932Literal(u8"その他 %d個のページ\n");
/// The closing message by mode, with the number of documents.
inline const std::string BATCH_DONE_MESSAGES[3] = {
    Cp932Literal(u8"Web ページとして FTP で一括保存が正常に終了しました。(合計%d個)"),
    Cp932Literal(u8"Web ページとして一括保存が正常に終了しました。(合計%d個)"),
    Cp932Literal(u8"P2P 教材として一括保存が正常に終了しました。(合計%d個)")};

}  // namespace kx
