// The texts of saving a material as DB teaching material and of opening one. All CP932.
#pragma once

#include <string>

#include "text/cp932.h"

namespace kx {

// ---- Saving ----------------------------------------------------------------------------------

inline constexpr int IDS_DB_NO_QUESTIONS = 61265;
inline const std::string MSG_DB_NO_QUESTIONS = Cp932Literal(
    u8"教材に問題が含まれていません。\nDB 教材の保存を継続してもよろしいですか?\n\n"
    u8"問題が含まれない教材では、教材のプロパティを自動的に変換して出力します。\n"
    u8"a. 境界点: 表示のみ(browsed)\nb. 解答結果を表示する: 無効");
inline const std::string MSG_DB_HAS_UNITS =
    Cp932Literal(u8"インデントが含まれている教材は DB 教材として保存できません。");
inline const std::string MSG_DB_LOOSE_ROOT_ITEMS = Cp932Literal(
    u8"教材項目の直下に、問題に従属していない項目があります。\n"
    u8"DB 教材の保存では、教材と問題に従属している項目のみ保存します。\n\n"
    u8"DB 教材の保存を継続してよろしいですか?");
inline const std::string MSG_DB_ASK_CHECK = Cp932Literal(
    u8"DB 教材を保存する前に、入力内容をチェックしますか?\n\n"
    u8"※完成した教材を保存するときは、<はい>を選択してください。");
inline const std::string DB_SAVE_PROGRESS_CAPTION = Cp932Literal(u8"DB 教材の保存中...");
/// The caption of the progress window while a save waits for another program's save of the
/// category to end.
inline const std::string DB_SAVE_WAIT_CAPTION = Cp932Literal(u8"ほかのプログラムの DB 教材の保存を待っています...");
inline constexpr int IDS_DB_ACCESSING = 61267;
inline const std::string MSG_DB_ACCESSING = Cp932Literal(u8"DB アクセス中...");
inline const std::string MSG_DB_SAVE_FAILED = Cp932Literal(u8"DB 教材として保存に失敗しました。");
inline constexpr int IDS_DB_SAVE_DONE = 61266;
inline const std::string MSG_DB_SAVE_DONE = Cp932Literal(u8"DB 教材として保存が正常に終了しました。");
/// After MSG_DB_SAVE_FAILED when the save stopped part-way: where (format: a page's name), and
/// that nothing of the material changed.
inline const std::string MSG_DB_SAVE_STOPPED_WRITING =
    Cp932Literal(u8"ページ '%s' を書き込めなかったため、保存を中止しました。\n");
/// After MSG_DB_SAVE_FAILED when a file the save wrote was removed or replaced before its commit
/// (format: the file's name).
inline const std::string MSG_DB_SAVE_STOPPED_FILE_GONE = Cp932Literal(
    u8"保存の途中で、書き込んだファイル '%s' が DB 教材の保存先フォルダから削除されたか、"
    u8"書き換えられたため、保存を中止しました。\n");
/// After MSG_DB_SAVE_FAILED when a page file of the category's rows is there but cannot be read,
/// so that whether another program saved over it is not known (format: the file's name).
inline const std::string MSG_DB_SAVE_STOPPED_UNREADABLE = Cp932Literal(
    u8"DB 教材の保存先フォルダのファイル '%s' を読み込めないため、ほかのプログラムで保存されて"
    u8"いないかを確かめられず、保存を中止しました。\n");
/// A save over the material's own category that another program saved since this one opened it
/// or last saved it. Format: the category code, then the name of the material it holds now.
inline const std::string MSG_DB_SAVED_ELSEWHERE = Cp932Literal(
    u8"分類コード %s の DB 教材は、この教材を開いた後 (またはこのプログラムで保存した後) に、"
    u8"ほかのプログラムで保存されています。\n現在保存されている教材: '%s'\n\n"
    u8"上書きすると、ほかのプログラムで保存した内容は失われます。\n"
    u8"DB 教材の上書き保存を継続してよろしいですか?");
inline const std::string MSG_DB_SAVE_KEPT_BEFORE =
    Cp932Literal(u8"データベースと DB 教材の保存先フォルダの教材は、保存する前のままです。");
/// The save stands, but files the material no longer uses stayed: followed by them, one a line.
inline const std::string MSG_DB_SAVE_DONE_LEFTOVERS =
    MSG_DB_SAVE_DONE + Cp932Literal(u8"\n\nただし、不要になった以下のファイルを削除できませんでした。\n\n");
/// OK of the save dialog with a score per question of 0 (or none).
inline const std::string MSG_DB_SCORE_OUT_OF_RANGE =
    Cp932Literal(u8"問題得点には 1 から 9999 までの数を入力してください。");
/// OK of the save dialog in overwrite mode with no category chosen.
inline const std::string MSG_DB_NO_CATEGORY_CHOSEN =
    Cp932Literal(u8"上書きする分類を一覧から選択してください。");
/// The base name of the page files of a material without a usable name.
inline const std::string DB_DEFAULT_BASE_NAME = Cp932Literal(u8"教材");
/// The path name a material takes once it is a DB material.
inline const std::string DB_UNTITLED_NAME = Cp932Literal(u8"無題.kxa");
/// Format: the category code, then its name.
inline const std::string DB_TITLE_FORMAT = Cp932Literal(u8"[DB教材: #%s, %s]");

// ---- Opening ---------------------------------------------------------------------------------

/// Format: the path name of the open DB material.
inline const std::string MSG_DB_ALREADY_OPEN = Cp932Literal(
    u8"現在、%sを開いて作業しています。\n"
    u8"既にDB教材を開いているときは、他のDB教材を開けません。\n\n"
    u8"他のDB教材を開くには...\n"
    u8"①先ず[ファイル]-[閉じる]を実行して、作業しているDB教材を閉じてください。\n"
    u8"②次に[ファイル]-[DB教材を開く]を実行して、他のDB教材を開いてください。");
inline const std::string MSG_DB_SAVE_CHANGES_TAIL = Cp932Literal(u8" への変更を保存しますか?");
/// Format: the DB folder.
inline const std::string MSG_DB_MISSING_HEAD =
    Cp932Literal(u8"DB 教材の保存先フォルダ '%s' に\n以下のファイルがありません。\n\n");
/// Format: the number of missing files beyond the ten listed.
inline const std::string MSG_DB_MISSING_MORE =
    Cp932Literal(u8"その他 %d個の Kexomind Author ファイル(.kxa)ファイル\n");
inline const std::string MSG_DB_MISSING_CHECK_FOLDER =
    Cp932Literal(u8"先ず[設定]-[DB 教材の情報]で、DB 教材の保存先フォルダを確認してください。\n");
/// Format: the DB folder, then the number of missing files.
inline const std::string MSG_DB_MISSING_CREATE = Cp932Literal(
    u8"それでも解決しないときは、フォルダ '%s' へ\n上の %d個の Kexomind Author ファイル(.kxa)を作成してください。\n");
/// Format: the name of the missing header page file.
inline const std::string MSG_DB_MISSING_HEADER_HINT = Cp932Literal(u8"※'%s' は、教材項目だけにしてください。\n");
inline const std::string MSG_DB_MISSING_OTHERS_HINT =
    Cp932Literal(u8"※その他のファイルには、問題項目を一つだけ含めるようにしてください。");
inline const std::string MSG_DB_MISSING_PAGES_HINT =
    Cp932Literal(u8"※作成するファイルには、問題項目を一つだけ含めるようにしてください。");
/// The material has no page row of index number 0 in use: there is nothing to open.
inline const std::string MSG_DB_NO_HEADER_ROW = Cp932Literal(
    u8"DB 教材の教材ページ(インデックス番号 0)が登録されていないため、開くことができません。");
/// Format: the file name of the header page that could not be read.
inline const std::string MSG_DB_HEADER_UNREADABLE = Cp932Literal(
    u8"DB 教材の教材ページ '%s' を読み込めないため、開くことができません。\n作業中の教材はそのままです。");
/// Followed by one page file name per line.
inline const std::string MSG_DB_PAGES_UNREADABLE = Cp932Literal(
    u8"以下の問題ページを読み込めなかったため、教材に含めていません。\n"
    u8"DB 教材として保存しても、これらのページは削除されません。\n\n");
/// The database output library could not be loaded: followed by the loader's reason.
inline const std::string MSG_DB_LIBRARY_MISSING =
    Cp932Literal(u8"DB 教材の出力ライブラリ libKXAuthorFile.so を読み込めません。\n");

}  // namespace kx
