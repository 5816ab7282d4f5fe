// The texts of an upload or a save into a local folder that stopped before every file took its
// name (our own words). CP932
// bytes, converted once from the UTF-8 literals here.
#pragma once

#include <string>

#include "text/cp932.h"

namespace kx {

/// After the list of files that could not go: nothing in the server folder was replaced.
inline const std::string MSG_FTP_FOLDER_UNCHANGED =
    Cp932Literal(u8"サーバーのフォルダのファイルは何も置き換えていません。ページは保存前のままです。");
/// Followed by the files that took their new contents before the upload stopped.
inline const std::string MSG_SAVE_HALF_DONE =
    Cp932Literal(u8"保存が途中で止まりました。次のファイルは新しい内容に置き換わりましたが、"
                 u8"それ以外のファイルとページは保存前のままです:");
/// As MSG_SAVE_HALF_DONE, where other files may have been replaced too.
inline const std::string MSG_FTP_REPLACED_BEFORE_STOP =
    Cp932Literal(u8"保存が途中で止まりました。次のファイルは新しい内容に置き換わりました:");
/// Followed by the files whose rename went out but whose outcome the server could not be asked.
inline const std::string MSG_FTP_MAYBE_REPLACED =
    Cp932Literal(u8"次のファイルは、新しい内容に置き換わったかどうかをサーバーから確かめられませんでした。"
                 u8"置き換わっている可能性があります:");
/// Followed by the files a save ended between its two renames left under the name they stepped
/// aside to, each with its own name, which the folder lacks.
inline const std::string MSG_FTP_ASIDE_LEFT =
    Cp932Literal(u8"サーバーのフォルダに、保存が途中で止まったときの作業用の名前で残っているファイルがあります。"
                 u8"元の名前のファイルはありません。ほかのプログラムが今このフォルダに保存しているのでなければ、"
                 u8"作業用の名前を元の名前に戻してください:");
/// After the name read back from an aside name that may hold it cut short: the whole name is
/// longer than what is shown.
inline const std::string MSG_FTP_ASIDE_NAME_CUT =
    Cp932Literal(u8" (名前が長いため、初めの部分だけを示しています。元の名前はこれより長いことがあります)");
/// Instead of MSG_FTP_ASIDE_NAME_CUT where the folder holds a file whose name starts so: that
/// file may be the one of the name or another of a name alike.
inline const std::string MSG_FTP_ASIDE_NAME_CUT_ALIKE =
    Cp932Literal(u8" (名前が長いため、初めの部分だけを示しています。この名前で始まるファイルがフォルダにありますが、"
                 u8"元の名前のファイルかどうかは分かりません)");
/// Followed by the files of new names a save made before it stopped: no page of its own uses
/// them, but another save may have found their very bytes there and taken them as its own.
inline const std::string MSG_SAVE_NEW_NAMES_LEFT =
    Cp932Literal(u8"次のファイルは新しい名前でフォルダに置いたまま残してあります。同じ内容のファイルとして"
                 u8"ほかのページが使い始めていることがあるため、削除していません:");
/// After what stopped a save into a local folder before any file took its name.
inline const std::string MSG_LOCAL_FOLDER_UNCHANGED =
    Cp932Literal(u8"フォルダのファイルは何も置き換えていません。ページは保存前のままです。");
/// A file of a save into a local folder that could not take its name, after the file's name and
/// before the line that says why.
inline const std::string MSG_LOCAL_RENAME_FAILED = Cp932Literal(u8"' に名前を付けられませんでした。");
/// Followed by the names of files of the save's own that could not be removed from the folder.
inline const std::string MSG_LOCAL_LEFT_OVER =
    Cp932Literal(u8"次の作業用のファイルがフォルダに残っています。どのページも使っていないので、削除してかまいません:");
/// Why a file of the folder was not replaced: the server's listing says it may not be written.
inline const std::string MSG_FTP_FILE_READ_ONLY =
    Cp932Literal(u8"サーバーがこのファイルへの書き込みを許可していません。置き換えていません。");
/// Followed by the names of files of the upload's own that could not be removed from the server.
inline const std::string MSG_FTP_LEFT_OVER =
    Cp932Literal(u8"次の作業用のファイルがサーバーに残っています。どのページも使っていないので、削除してかまいません:");

}  // namespace kx
