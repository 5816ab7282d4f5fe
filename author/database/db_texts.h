// The texts that the teaching-material database and the DB and P2P settings show. All CP932.
#pragma once

#include <string>

#include "text/cp932.h"

namespace kx {

// ---- Failures of the database operations (each followed by the detail text) -----------------

inline const std::string DB_CONNECT_FAILED = Cp932Literal(u8"データベースに接続できません。\n\n");
inline const std::string DB_CATEGORY_SEARCH_FAILED = Cp932Literal(u8"分類管理テーブルの検索に失敗しました。\n\n");
inline const std::string DB_CATEGORY_INSERT_FAILED = Cp932Literal(u8"分類管理テーブルの登録に失敗しました。\n\n");
inline const std::string DB_CATEGORY_UPDATE_FAILED = Cp932Literal(u8"分類管理テーブルの更新に失敗しました。\n\n");
inline const std::string DB_CATEGORY_DELETE_FAILED = Cp932Literal(u8"分類管理テーブルの削除に失敗しました。\n\n");
inline const std::string DB_MATERIAL_SEARCH_FAILED = Cp932Literal(u8"教材管理テーブルの検索に失敗しました。\n\n");
inline const std::string DB_MATERIAL_INSERT_FAILED = Cp932Literal(u8"教材管理テーブルの登録に失敗しました。\n\n");
inline const std::string DB_MATERIAL_UPDATE_FAILED = Cp932Literal(u8"教材管理テーブルの更新に失敗しました。\n\n");
inline const std::string DB_MATERIAL_DELETE_FAILED = Cp932Literal(u8"教材管理テーブルの削除に失敗しました。\n\n");
inline const std::string DB_MATERIAL_ADD_FAILED = Cp932Literal(u8"教材管理テーブルの挿入に失敗しました。\n\n");
/// The statements were taken but the database did not commit them.
inline const std::string DB_COMMIT_FAILED = Cp932Literal(u8"データベースへの変更を確定できませんでした。\n\n");

/// The save could not begin its transaction: another program's save held it past the wait (or the database refused the lock).
inline const std::string DB_SAVE_LOCK_FAILED = Cp932Literal(
    u8"ほかのプログラムが DB 教材を保存しているため、保存を始められませんでした。"
    u8"しばらくしてから、もう一度保存してください。\n\n");

/// The detail of DB_SAVE_LOCK_FAILED when another program's save held the lock all the wait.
inline const std::string DB_LOCK_WAIT_OVER = Cp932Literal(u8"ほかのプログラムの保存が待ち時間のうちに終わりませんでした。");

/// A category code that subjectinfo holds already.
inline const std::string DB_CATEGORY_CODE_TAKEN = Cp932Literal(u8"指定した分類コードは既に登録されています。");

// ---- The report of page files that could not be deleted --------------------------------------

inline const std::string DB_DETAIL_DELETE_FAILED = Cp932Literal(u8"以下の DB 教材の詳細情報ファイルの削除に失敗しました。\n\n");
/// Format: the text so far, then the number of failures beyond the listed ten.
inline const std::string DB_DETAIL_DELETE_MORE = Cp932Literal(u8"%sその他 %d個の DB 教材の詳細情報ファイル...");

// ---- Reasons of our own in the detail text (no database was reached) -------------------------

inline const std::string DB_BAD_CONNECTION_STRING = Cp932Literal(u8"接続情報の形式が正しくありません。[設定]-[DB 教材の情報] で設定し直してください。");
inline const std::string DB_FILE_MISSING = Cp932Literal(u8"データベース ファイルが見つかりません: ");
inline const std::string DB_FILE_NOT_DATABASE = Cp932Literal(u8"データベース ファイルではないか、壊れています: ");
inline const std::string DB_FILE_EXISTS = Cp932Literal(u8"同じ名前のファイルが既にあります: ");
/// The password of the connection could not be read from the secret store (its reason was told).
inline const std::string DB_PASSWORD_NOT_READ =
    Cp932Literal(u8"保管されているパスワードを読み出せなかったため、データベースに接続しませんでした。");
inline const std::string DB_BAD_CODE = Cp932Literal(u8"分類コードまたはインデックス番号が数字ではありません: ");
/// The server could not be reached with the encryption its connection asks. Format: the
/// server, then the mode; followed by DB_TLS_REQUIRED_FOR_SERVER when the program chose the
/// mode, then DB_TLS_HOW_TO_CHANGE and the client library's reason.
inline const std::string DB_TLS_REFUSED =
    Cp932Literal(u8"サーバー '%s' と暗号化した接続 (sslmode=%s) ができなかったため、接続しませんでした。\n");
inline const std::string DB_TLS_REQUIRED_FOR_SERVER =
    Cp932Literal(u8"このコンピュータ以外のサーバーには、パスワードを守るため、サーバーの証明書とホスト名を確かめた暗号化接続だけで接続します。\n");
inline const std::string DB_TLS_HOW_TO_CHANGE =
    Cp932Literal(u8"[設定]-[DB 教材の情報] の [設定...] で、サーバーの証明書を発行した認証局の証明書ファイルを"
                 u8" [ルート証明書] に指定してください。暗号化しない接続を許すときは、[暗号化] で別の方式を選んでください。");

// ---- DB and P2P settings ----------------------------------------------------------------------

inline const std::string DB_SETTINGS_HINT = Cp932Literal(u8"[設定]-[DB 教材の情報] で設定してください。");
inline const std::string DB_CONNECTION_NOT_SET = Cp932Literal(u8"DB 教材管理情報の接続先が設定できていません。\n") + DB_SETTINGS_HINT;
inline const std::string DB_FOLDER_NOT_SET = Cp932Literal(u8"DB 教材管理情報の保存先が設定できていません。\n") + DB_SETTINGS_HINT;

/// The connection dialog: its test, the SQLite file it may create, the values it needs.
inline const std::string DB_CONNECTION_TEST_OK = Cp932Literal(u8"接続のテストに成功しました。");
inline const std::string DB_TABLES_UNREADABLE =
    Cp932Literal(u8"データベースに接続できましたが、分類管理テーブルと教材管理テーブルを読めません。\n\n");
/// Format: the file.
inline const std::string DB_CREATE_FILE_QUESTION =
    Cp932Literal(u8"データベース ファイル '%s' がありません。\n新しく作成しますか?");
inline const std::string DB_CREATE_FILE_FAILED = Cp932Literal(u8"データベース ファイルを作成できませんでした。\n\n");
inline const std::string DB_CONNECTION_NO_FILE = Cp932Literal(u8"データベース ファイルを指定してください。");
inline const std::string DB_CONNECTION_NO_DATABASE = Cp932Literal(u8"データベース名を指定してください。");
inline const std::string DB_CONNECTION_FILE_NOT_FULL_PATH =
    Cp932Literal(u8"データベース ファイルはフルパスで指定してください。");
inline const std::string DB_CONNECTION_BAD_PORT = Cp932Literal(u8"ポート番号は数字で指定してください。");
/// The stored password could not be read and none was typed: the connection is not tried.
inline const std::string DB_CONNECTION_PASSWORD_UNKNOWN =
    Cp932Literal(u8"保管されているパスワードは読み出せませんでした。\n接続するには、パスワードを入力してください。");

inline const std::string PASSWORD_CHARS_NOT_HELD =
    Cp932Literal(u8"パスワードに、このプログラムで扱えない文字が含まれています。");

inline const std::string DB_DIALOG_NO_CONNECTION = Cp932Literal(u8"データ ソース接続情報の設定ができていません。");
inline const std::string DB_DIALOG_NO_FOLDER = Cp932Literal(u8"DB 教材の保存先フォルダの設定ができていません。");
inline const std::string DB_DIALOG_FORCE_FOLDER =
    Cp932Literal(u8"DB 教材の保存先フォルダにアクセスできません。\n設定を強行してもよろしいですか?");

inline const std::string SHORTCUT_FOLDER_REFUSED =
    Cp932Literal(u8"ショートカットに関連付けられているフォルダは指定できません。\nUNC 形式またはフルパスで指定してください。\n\n");
inline const std::string DB_SHORTCUT_FOLDER_MESSAGE =
    SHORTCUT_FOLDER_REFUSED +
    Cp932Literal(u8"例1. \\\\Server\\Share\\Common Folder\\KXA DB Kyouzai\n"
                 u8"例2. F:\\Common Folder\\KXA DB Kyouzai\n"
                 u8"例3. C:\\Common Folder\\KXA DB Kyouzai");
inline const std::string P2P_SHORTCUT_FOLDER_MESSAGE =
    SHORTCUT_FOLDER_REFUSED + Cp932Literal(u8"例1. \\\\Server\\P2P\n例2. F:\\P2P\n例3. C:\\P2P");

/// Format: the folder path, then the system error code.
inline const std::string NEW_FOLDER_FAILED = Cp932Literal(u8"フォルダ '%s' の作成に失敗しました。(%u)");

/// The tooltip of the P2P default folder while it is empty.
inline const std::string P2P_FOLDER_PROMPT =
    Cp932Literal(u8"P2P 教材を保存する共有フォルダを入力してください。[例. \\\\Server\\P2P]");

inline const std::string DB_BROWSE_FOLDER_TITLE = Cp932Literal(u8"DB 教材を保存するフォルダを選択してください...");
inline const std::string P2P_BROWSE_FOLDER_TITLE = Cp932Literal(u8"P2P 教材を保存するフォルダを選択してください...");

}  // namespace kx
