// The texts of the Web page and P2P material output: its questions, warnings and completion
// messages (with the ids of the string table that holds them in the GUI), and the pieces of the
// material summary. CP932 bytes, converted once from the UTF-8 literals here.
#pragma once

#include <string>

#include "text/cp932.h"

namespace kx {

// ---- Messages by string-table id ---------------------------------------------------------------

inline constexpr int IDS_NO_QUESTIONS = 61226;
inline const std::string MSG_NO_QUESTIONS = Cp932Literal(
    u8"教材に問題が含まれていません。\n教材ファイルの出力を継続してもよろしいですか?\n\n"
    u8"問題が含まれない教材では、教材のプロパティを自動的に変換して出力します。\n"
    u8"a. 境界点: 表示のみ(browsed)\nb. 解答結果を表示する: 無効");
inline constexpr int IDS_PAGE_WRITE_FAILED = 61240;
inline const std::string MSG_PAGE_WRITE_FAILED = Cp932Literal(u8"HTML ファイルの作成に失敗しました。");
inline constexpr int IDS_SUPPORT_COPY_FAILED = 61241;
inline const std::string MSG_SUPPORT_COPY_FAILED =
    Cp932Literal(u8"スクリプト ファイルのコピーに失敗しました。");
inline constexpr int IDS_WEB_SAVE_DONE = 61243;
inline const std::string MSG_WEB_SAVE_DONE =
    Cp932Literal(u8"Web ページとして保存が正常に終了しました。");
inline constexpr int IDS_P2P_SAVE_DONE = 61254;
inline const std::string MSG_P2P_SAVE_DONE =
    Cp932Literal(u8"P2P 教材として保存が正常に終了しました。");
inline constexpr int IDS_P2P_NO_COMPUTER = 61255;
inline const std::string MSG_P2P_NO_COMPUTER =
    Cp932Literal(u8"- 管理コンピュータ名の指定がありません。");
/// "%s" is the chosen page path.
inline constexpr int IDS_P2P_LOCAL_PATH = 61256;
inline const std::string MSG_P2P_LOCAL_PATH = Cp932Literal(
    u8"%s\n\nP2P 教材の保存先にローカルパスを指定しました。\n"
    u8"他のコンピュータから参照できない可能性があります。\n\n保存してもよろしいですか?");
inline constexpr int IDS_P2P_NO_USER = 61257;
inline const std::string MSG_P2P_NO_USER =
    Cp932Literal(u8"- データベース接続ユーザー名の指定がありません。");
inline constexpr int IDS_SCORM_OFF = 61277;
inline const std::string MSG_SCORM_OFF = Cp932Literal(
    u8"SCORM 機能の設定が無効になっています。\n"
    u8"有効にするには、教材プロパティの[SCORM 機能を付加する]をチェックしてください。\n\n"
    u8"教材ファイルの出力を継続してもよろしいですか?");
inline constexpr int IDS_SCORM_SCORE_OVER = 61278;
inline const std::string MSG_SCORM_SCORE_OVER = Cp932Literal(
    u8"SCORM 機能が有効な教材の配点合計が100点を超えています。\n"
    u8"教材ファイルの出力を継続してもよろしいですか?\n\n"
    u8"※SCORM 機能が有効な教材の配点合計が100点を超えると正常に動作しない場合があります。");
inline constexpr int IDS_P2P_NO_FOLDER = 61280;
inline const std::string MSG_P2P_NO_FOLDER = Cp932Literal(u8"- P2P 教材の保存先の指定がありません。");
inline constexpr int IDS_SCORM_DETAILS = 61282;
inline const std::string MSG_SCORM_DETAILS = Cp932Literal(
    u8"SCORM 機能に標準が設定されている教材では解答の詳細を保存できません。\n"
    u8"教材ファイルの出力を継続してもよろしいですか?");

// ---- Messages built in code ----------------------------------------------------------------------

/// Follows the database folder and a blank line.
inline const std::string MSG_SAVE_INTO_DB_FOLDER = Cp932Literal(
    u8"DB 教材の格納先へ保存しようとしています。\nDB 教材の保存を継続してよろしいですか?");
inline const std::string MSG_TEMP_IMAGE_FILES = Cp932Literal(
    u8"次のファイルが一時ファイルの状態になっています。\n"
    u8"a. キャプチャした画像ファイル\n"
    u8"b. クリップボードから貼り付けた画像ファイル\n\n"
    u8"先に[ファイル]-[上書き保存]、または[ファイル]-[名前を付けて保存]で保存してください。\n"
    u8"保存すると Kexomind Author ファイル(*.kxa) と同じフォルダにコピーされます。");
inline const std::string MSG_OLD_DOCUMENT_OUTPUT = Cp932Literal(
    u8"古い Kexomind Author のドキュメントです。\n\n"
    u8"先に[ファイル]-[上書き保存]、または[ファイル]-[名前を付けて保存]で保存してください。");
/// Ends the P2P settings warning, after its lines and a line break.
inline const std::string MSG_P2P_SETTINGS_HINT =
    Cp932Literal(u8"[設定]-[P2P 教材の情報] で設定してください。");
/// Follows the structure file's path and a blank line.
inline const std::string MSG_STRUCTURE_FILE_FAILED =
    Cp932Literal(u8"構成情報ファイルの出力に失敗しました。");
/// Follows the structure file's path and a blank line when it could not be written.
inline const std::string MSG_STRUCTURE_FILE_WRITE_ERROR =
    Cp932Literal(u8"ファイルに書き込めませんでした。");
/// A chosen file name that would lead out of the chosen folder (our own words).
inline const std::string MSG_OUTPUT_NAME_REFUSED = Cp932Literal(
    u8"このファイル名では保存先のフォルダの外に出力されるため保存できません。");

// ---- Titles and names of the two commands ------------------------------------------------------

inline const std::string WEB_SAVE_TITLE = Cp932Literal(u8"Web ページとして保存");
inline const std::string P2P_SAVE_TITLE =
    Cp932Literal(u8"P2P 教材として保存 - [共有フォルダへ保存してください...]");
/// The file name of a material whose name cannot be one ("教材" + ".htm").
inline const std::string DEFAULT_MATERIAL_FILE_TITLE = Cp932Literal(u8"教材");
inline const std::string WEB_PAGE_FILTER =
    Cp932Literal(u8"Web ページ (*.htm,*.html)|*.htm;*.html|すべてのファイル (*.*)|*.*||");

// ---- The output confirmation dialog and the summary ----------------------------------------------

inline const std::string OUTPUT_CONFIRM_TITLE = Cp932Literal(u8"教材 HTML ファイルの出力確認");
inline const std::string OUTPUT_CONFIRM_CAPTION = Cp932Literal(u8"教材 HTML ファイルの出力確認 - [%s]");
inline const std::string OUTPUT_CONFIRM_BATCH_CAPTION =
    Cp932Literal(u8"教材 HTML ファイルの出力確認 - [%s] - 合計%d個");
inline const std::string OUTPUT_CONFIRM_PROMPT =
    Cp932Literal(u8"次の教材 HTML ファイルを出力してよろしいですか?");
inline const std::string OUTPUT_CONFIRM_TIP = Cp932Literal(u8"教材情報");
inline const std::string OUTPUT_CONFIRM_YES = Cp932Literal(u8"はい(&Y)");
inline const std::string OUTPUT_CONFIRM_NO = Cp932Literal(u8"いいえ(&N)");
/// The names of the summary kinds 1 to 4, at index kind - 1.
inline const std::string OUTPUT_KIND_NAMES[4] = {
    Cp932Literal(u8"WEB 教材"), Cp932Literal(u8"P2P 教材"), Cp932Literal(u8"DB 教材"),
    Cp932Literal(u8"一括保存")};

inline const std::string SUMMARY_NAME = Cp932Literal(u8"<教材名> '%s'\r\n");
inline const std::string SUMMARY_QUESTIONS = Cp932Literal(u8"<問題数> %d問\r\n");
inline const std::string SUMMARY_COMMENTS = Cp932Literal(u8"<解答コメント> %d問\r\n");
inline const std::string SUMMARY_SCORE_TOTAL = Cp932Literal(u8"<配点合計> %s\r\n");
inline const std::string SUMMARY_POINTS = Cp932Literal(u8"%d点");
inline const std::string SUMMARY_POINTS_OPEN = Cp932Literal(u8"%d点(%d?)");
inline const std::string SUMMARY_BORDER1 = Cp932Literal(u8"<境界点1> %d点\r\n");
inline const std::string SUMMARY_BORDER2 = Cp932Literal(u8"<境界点2> %d点\r\n");
inline const std::string SUMMARY_TIME_LIMIT = Cp932Literal(u8"<制限時間> %s\r\n");
inline const std::string SUMMARY_NO_TIME_LIMIT = Cp932Literal(u8"無制限");
inline const std::string SUMMARY_SCORM = Cp932Literal(u8"<SCORM 形式> %s\r\n");
inline const std::string SUMMARY_DB_ENGINE = Cp932Literal(u8"<DB エンジン> %s\r\n");
inline const std::string SUMMARY_BROWSER = Cp932Literal(u8"<ターゲット ブラウザ> %s\r\n");
inline const std::string SUMMARY_SHOW_RESULTS = Cp932Literal(u8"<解答結果の表示> %s\r\n");
inline const std::string SUMMARY_SHOW_RIGHT_WRONG = Cp932Literal(u8"<解答の正誤表示> %s\r\n");
inline const std::string SUMMARY_SAVE_DETAILS = Cp932Literal(u8"<解答詳細の保存> %s\r\n");
inline const std::string SUMMARY_REPEAT = Cp932Literal(u8"<繰り返し制御> %s\r\n");
inline const std::string SUMMARY_WEB_SAFE = Cp932Literal(u8"<Web セーフ カラー> %s\r\n");
inline const std::string SUMMARY_SCORE_BUTTON = Cp932Literal(u8"<採点ボタン名> %s\r\n");
inline const std::string SUMMARY_END_BUTTON = Cp932Literal(u8"<終了ボタン名> %s\r\n");
inline const std::string SUMMARY_ABORT_BUTTON = Cp932Literal(u8"<中断ボタン名> %s\r\n");
inline const std::string SUMMARY_NONE = Cp932Literal(u8"－");
inline const std::string SUMMARY_YES = Cp932Literal(u8"する");
inline const std::string SUMMARY_NO = Cp932Literal(u8"しない");
inline const std::string SUMMARY_REPEAT_FROM_START =
    Cp932Literal(u8"境界点1未満のとき最初から解答");
inline const std::string SUMMARY_REPEAT_WRONG_ONLY =
    Cp932Literal(u8"境界点1未満のとき不正解のみ解答");
inline const std::string SUMMARY_ENABLED = Cp932Literal(u8"有効");
inline const std::string SUMMARY_DISABLED = Cp932Literal(u8"無効");

}  // namespace kx
