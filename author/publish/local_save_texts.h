// The texts of a save of a Web page or P2P material into a folder of this computer.
#pragma once

#include <string>
#include <string_view>

#include "docfile/document_file.h"
#include "text/cp932.h"

namespace kx {

/// A page or structure file name that a folder of the folder bears: nothing is written.
[[nodiscard]] inline std::string FolderOfPageNameMessage(std::string_view name) {
    return Cp932Literal(u8"'") + std::string(name) +
           Cp932Literal(u8"' という名前のフォルダがあるため、この名前のファイルを保存できません。");
}

/// A page name longer than the folder's file system holds (its limit in bytes): nothing is written.
[[nodiscard]] inline std::string PageNameTooLongMessage(std::string_view name, long limit) {
    return Cp932Literal(u8"ファイル名 '") + std::string(name) +
           Cp932Literal(u8"' が長すぎます。このフォルダのファイル名は ") + std::to_string(limit) +
           Cp932Literal(u8" バイト (UTF-8) までです。");
}

/// Why a file could not take a new name: the folder's file system has no way to make a name
/// without replacing what may be there.
inline const std::string MSG_LOCAL_NO_NAME_WITHOUT_REPLACING = Cp932Literal(
    u8"このフォルダのファイル システムは、同じ名前のファイルを置き換えずに名前を付ける方法 "
    u8"(置き換えない名前の変更、ハード リンク、ファイルの排他的な作成) をどれも備えていません。");

/// A file to be written into in place (another account's) that the disk had no room for, or whose
/// write failed half-way, after the file's name and before the line that says why.
inline const std::string MSG_LOCAL_WRITE_IN_PLACE_FAILED = Cp932Literal(u8"' に書き込めませんでした。");
/// What such a file holds then.
inline const std::string& MSG_LOCAL_CUT_SHORT = CutShortReason();
/// Why such a file does not hold the save's bytes after its write: another program saved or
/// wrote it meanwhile.
inline const std::string MSG_LOCAL_WRITTEN_MEANWHILE =
    Cp932Literal(u8"書き込みの間に、ほかのプログラムがこのファイルを保存したため、このファイルには保存した内容が正しく入っていません。");

/// Followed by the files that saves which ended before their files took their names left in
/// the folder under names of their own.
inline const std::string MSG_LOCAL_LEFT_BY_ENDED_SAVES = Cp932Literal(
    u8"このフォルダには、途中で終わった保存が作業用の名前で残したファイルがあります。保存したプログラムは"
    u8"もう使っておらず、どのページも使っていないので、削除してかまいません:");

/// Followed by the files that saves of other users put in the folder under names of their own,
/// or as empty files that hold a name until the file takes it, whose saves this program cannot
/// tell ended or not.
inline const std::string MSG_LOCAL_LEFT_BY_OTHERS_SAVES = Cp932Literal(
    u8"このフォルダには、ほかのユーザーの保存が作業用の名前で、または名前を押さえる空のファイルとして置いたファイルが"
    u8"あります。その保存がもう終わったかどうかは、このプログラムからは分かりません。終わっていれば、どのページも"
    u8"使っていないので、そのユーザーが削除できます:");

}  // namespace kx
