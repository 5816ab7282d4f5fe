// The message texts that the document model shows, with the ids of the string table that holds
// them in the GUI.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "text/cp932.h"
#include "text/utf8_shown.h"

namespace kx {

inline constexpr int IDS_OUT_OF_MEMORY = 61239;
inline const std::string MSG_OUT_OF_MEMORY =
    Cp932Literal(u8"メモリ不足のため処理を継続できません。");

/// A free name a save chose that another program took while the save was under way.
[[nodiscard]] inline std::string NameTakenMeanwhileMessage(std::string_view name) {
    return Cp932Literal(u8"ファイル '") + std::string(name) +
           Cp932Literal(u8"' は、保存している間に別のプログラムが同じ名前で作成しました。"
                        u8"そのファイルは上書きしていません。");
}

/// A free name a save chose that a symbolic link to nothing bears in the folder.
[[nodiscard]] inline std::string DanglingLinkMessage(std::string_view name) {
    return Cp932Literal(u8"ファイル '") + std::string(name) +
           Cp932Literal(u8"' の名前は、フォルダの中で、どこも指していないシンボリック リンクが使っています。"
                        u8"そのリンクは上書きしていません。");
}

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
/// Asked after a save's failure where the file is another account's, which no save replaces.
inline const std::string MSG_SAVE_UNDER_ANOTHER_NAME = Cp932Literal(u8"名前を付けて保存しますか?");
/// A failure to read the file at path as the author is told it: the path in quotes, a blank
/// line, then message (as the program's other messages about one file), so that a file opened
/// from a list (recent files, a batch, a drop) is named.
inline std::string FileNamedMessage(std::string_view path, std::string_view message) {
    return "'" + std::string(path) + "'\n\n" + std::string(message);
}

// ---- Lifecycle of a material, undo and the compatibility format ------------------------------

/// Status text while a document file is read.
inline constexpr int IDS_RESTORING_WORK = 61238;
inline const std::string MSG_RESTORING_WORK = Cp932Literal(u8"作業状態の復元中...");
/// Captured pictures could not be copied beside the document being saved.
inline constexpr int IDS_CAPTURE_COPY_FAILED = 61245;
inline const std::string MSG_CAPTURE_COPY_FAILED =
    Cp932Literal(u8"キャプチャ ファイルのコピーに失敗しました。");
/// The material's name cannot be the name of its backup file.
inline constexpr int IDS_NAME_HAS_INVALID_CHARS = 61272;
inline const std::string MSG_NAME_HAS_INVALID_CHARS = Cp932Literal(
    u8"教材名に禁則文字(\\/:*?<>|\\\")が含まれています。\n"
    u8"教材名をそのままファイル名に適用することはできません。");
/// A save over the material's own file that another program (or another computer) saved since
/// this program read it or last saved it, under the file named as FileNamedMessage names it.
inline const std::string MSG_FILE_SAVED_ELSEWHERE = Cp932Literal(
    u8"このファイルは、この教材を開いた後 (またはこのプログラムで保存した後) に、"
    u8"ほかのプログラムで保存されています。\n\n"
    u8"上書きすると、ほかのプログラムで保存した内容は失われます。\n"
    u8"上書き保存を継続してよろしいですか?");
/// The words of the questions about a link after where it leads: はい puts the new file in place
/// of the link.
inline const std::string LINK_QUESTION_TAIL = Cp932Literal(
    u8"' へのリンクです。\n上書きすると、リンクが新しいファイルに置き換わり、リンク先のファイルはそのまま"
    u8"残ります。\n上書きしますか?");
/// The head of the question (LinkQuestionUtf8) of a save of the material's own file whose name,
/// since this program read it or last saved it, has become a link to another file: はい puts the
/// material in place of the link.
inline const std::string NAME_NOW_A_LINK_HEAD = Cp932Literal(u8"このファイルは、開いたときとは違い、今は '");
/// The head of the question (LinkQuestionUtf8) of a name chosen for a save in a file chooser that
/// is a link leading out of its folder, or another account's link: はい puts the new file in place
/// of the link.
inline const std::string CHOSEN_NAME_A_LINK_HEAD = Cp932Literal(u8"このファイルは '");
/// A question about the link named path (a path text) under FileNamedMessage, in UTF-8, with where
/// it leads as the file system names it: head, leadsTo, LINK_QUESTION_TAIL. Bytes of the name that
/// are not UTF-8 show as \xNN: the question always shows where the link leads.
inline std::string LinkQuestionUtf8(std::string_view path, std::string_view head, const std::filesystem::path& leadsTo) {
    return ToUtf8(FileNamedMessage(path, head)) + Utf8ShowingBytes(leadsTo.native()) + ToUtf8(LINK_QUESTION_TAIL);
}
inline const std::string MSG_NO_SAVE_INTO_DB_FOLDER =
    Cp932Literal(u8"DB 教材の保存先に設定されているフォルダへは保存できません。");
inline const std::string MSG_NO_SAVE_INTO_TEMP_FOLDER = Cp932Literal(
    u8"\n\n一時ファイルの格納先には保存できません。\n他のフォルダに保存先を変更してください。");
inline const std::string MSG_QUIT_WITHOUT_SAVING = Cp932Literal(
    u8"教材 HTML ファイル(.htm)を出力していますが、再度出力したり編集するには\n"
    u8"Kexomind Author ファイル(.kxa)の形式でも保存する必要があります。\n\n"
    u8"本当に保存しないで終了してよろしいですか?");
/// Follows the title of a database material in the backup question.
inline const std::string MSG_ASK_BACKUP_TAIL =
    Cp932Literal(u8"のバックアップ ファイルを作成しますか?");
/// The parts of a backup file name: "DB教材「" name "」" "のバックアップ.kxa", or "DB教材" alone.
inline const std::string BACKUP_NAME_BARE = Cp932Literal(u8"DB教材");
inline const std::string BACKUP_NAME_OPEN = Cp932Literal(u8"DB教材「");
inline const std::string BACKUP_NAME_CLOSE = Cp932Literal(u8"」");
inline const std::string BACKUP_NAME_TAIL = Cp932Literal(u8"のバックアップ.kxa");
/// Shown before a save in the compatibility format.
inline const std::string MSG_SAVING_COMPAT_FORMAT =
    Cp932Literal(u8"Kexomind Author Version 2.52(Rev.13) 用のフォーマットで保存します。");
/// Shown once for every click answer that undo turned back into a combo box.
inline const std::string MSG_CLICK_ANSWER_RELEASED =
    Cp932Literal(u8"図の挿入を取り消したので強制的にクリック解答を解除しました。");
/// A file a page refers to is not there to be copied beside the page: "ファイル '" path
/// "' が見つかりません。".
inline const std::string MSG_OUTPUT_FILE_MISSING_START = Cp932Literal(u8"ファイル '");
inline const std::string MSG_OUTPUT_FILE_MISSING_END = Cp932Literal(u8"' が見つかりません。");

}  // namespace kx
