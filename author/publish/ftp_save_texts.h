// The texts of the save by FTP: its messages (with the ids of the string table that holds them
// in the GUI), the status text of the upload, and the caption and filter of its browse dialog.
// CP932 bytes, converted once from the UTF-8 literals here.
#pragma once

#include <string>
#include <vector>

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
/// Before the address of a page that went up, on the line after the closing message (our own
/// words).
inline const std::string FTP_SAVED_AT = Cp932Literal(u8"保存先: ");
/// The closing message of a save by FTP and, on a second line, where the page went: its address
/// as the author types it (ftp://server/folder/page.htm, no logon details).
inline std::string FtpSaveDoneText(const std::string& pageAddress) {
    return MSG_FTP_SAVE_DONE + "\n" + FTP_SAVED_AT + pageAddress;
}
/// Followed by a blank line and one line per file that was not uploaded.
inline constexpr int IDS_FTP_FILES_NOT_SAVED = 61264;
inline const std::string MSG_FTP_FILES_NOT_SAVED =
    Cp932Literal(u8"次に示すファイルは FTP で保存できませんでした。");
/// A save cancelled once every file had taken its name, while the files sent were read back
/// (our own words): the page on the server is the new one; the files named, one a line, were not
/// read back (none: the reading had ended).
inline std::string FtpSavedCheckCutText(const std::vector<std::string>& unchecked) {
    std::string text = Cp932Literal(u8"キャンセルしたときには、ページとページが使うファイルはすべて FTP で保存し終えていました。"
                                    u8"サーバーのページは新しい内容に置き換わっています (保存前のページには戻していません)。");
    if (unchecked.empty()) return text;
    text += Cp932Literal(u8"\n\n送ったファイルがサーバーで送った内容のままかどうかの確認は、キャンセルで途中までになりました。"
                         u8"次のファイルは確かめていません:\n");
    for (const std::string& name : unchecked) text += "  " + name + "\n";
    return text;
}
/// A page name that cannot be a file of the upload folder (our own words).
inline const std::string MSG_FTP_PAGE_NAME_REFUSED =
    Cp932Literal(u8"このファイル名では FTP で保存できません。");

/// The question before a logon goes unencrypted to the site "host:port" (our own words), and
/// its answers: this time, from then on for the site, and no.
inline std::string FtpPlainLogonQuestion(const std::string& site) {
    return Cp932Literal(u8"FTP サーバー ") + site +
           Cp932Literal(u8" は暗号化された接続 (TLS) を受け付けませんでした。\n"
                        u8"このまま接続すると、ユーザー名とパスワード、送るファイルが暗号化されずにネットワークを流れます。\n\n"
                        u8"暗号化せずに接続しますか?");
}
inline const std::string FTP_PLAIN_LOGON_THIS_TIME = Cp932Literal(u8"今回だけ接続する(&O)");
inline const std::string FTP_PLAIN_LOGON_ALWAYS = Cp932Literal(u8"このサイトには常に接続する(&A)");
inline const std::string FTP_PLAIN_LOGON_NO = Cp932Literal(u8"接続しない");

inline const std::string FTP_SAVE_TITLE = Cp932Literal(u8"Web ページとして FTP で保存");
inline const std::string FTP_BROWSE_FILTER = Cp932Literal(
    u8"HTML ファイル (*.htm*)|*.htm*|アクティブ サーバー ページ ファイル (*.asp)|*.asp|"
    u8"すべてのファイル (*.*)|*.*|");

}  // namespace kx
