// The constants shared by the package builder's sources: names, private window messages,
// command ids and the texts of its messages (CP932, converted once from the UTF-8 literals).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "constants/framework_command_ids.h"
#include "text/cp932.h"

namespace kx {

inline constexpr std::string_view KXSB_REGISTRY_KEY = "TAVRIN";
/// The work folder inside the temporary folder, ending with its separator.
inline constexpr std::string_view KXSB_WORK_FOLDER_NAME = "ZERezuvOzoruze/";
inline constexpr std::string_view KXSB_MANIFEST_FILE = "imsmanifest.xml";
inline constexpr std::string_view KXSB_MUTEX_NAME = "KxsbMutexObject";
inline constexpr std::string_view KXSB_STRUCTURE_MAGIC = "KXSB";
inline constexpr std::string_view KXSB_ROOT_ELEMENT = "manifest";
inline constexpr std::string_view KXSB_ATTR_IDENTIFIERREF = "identifierref";
inline constexpr std::string_view KXSB_VERSION_TEXT = "Version 1.00 (Rev.06)";
inline constexpr std::string_view KXSB_UI_FONT = "MS UI Gothic";
/// The manifest template in the program folder.
inline constexpr std::string_view KXSB_MANIFEST_TEMPLATE = "KXSBManifest.xml";
inline constexpr std::array<std::string_view, 5> KXSB_NODE_ELEMENTS = {
    "manifest", "organizations", "organization", "item", "item"};
inline const std::array<std::string, 5> KXSB_NODE_CAPTIONS = {
    Cp932Literal(u8"マニフェスト"), Cp932Literal(u8"オーガニゼーションズ"),
    Cp932Literal(u8"オーガニゼーション"), Cp932Literal(u8"アイテム"), Cp932Literal(u8"アイテム")};

// ---- Private window messages of the builder (others rely on these numbers) --------------------
inline constexpr std::uint32_t WM_KXSB_ADD_TREE_ITEM = 0x8301;
inline constexpr std::uint32_t WM_KXSB_UPDATE_PROPERTY = 0x8302;
inline constexpr std::uint32_t WM_KXSB_ADD_RESOURCE = 0x8303;
inline constexpr std::uint32_t WM_KXSB_REFRESH_RESOURCES = 0x8304;
inline constexpr std::uint32_t WM_KXSB_SHOW_RESOURCE = 0x8305;
inline constexpr std::uint32_t WM_KXSB_ENABLE_REPAINT = 0x8306;
inline constexpr std::uint32_t WM_KXSB_CLEAR = 0x8307;
inline constexpr std::uint32_t WM_KXSB_SHOW_RESOURCE_PAGE = 0x8308;

// ---- Commands -----------------------------------------------------------------------------------
// The File menu's standard commands and ID_APP_ABOUT are the framework's
// (constants/framework_command_ids.h).
inline constexpr int ID_FILE_IMPORT = 32771;
inline constexpr int ID_VIEW_ORGANIZATION = 32772;
inline constexpr int ID_VIEW_PROPERTY = 32773;
inline constexpr int ID_VIEW_RESOURCE = 32774;
inline constexpr int ID_VIEW_FIT = 32775;

// ---- Messages -----------------------------------------------------------------------------------
inline constexpr int IDS_KXSB_IDLE = 57345;
inline const std::string MSG_KXSB_IDLE =
    Cp932Literal(u8"'Kexomind SCORM Builder' は指示を待っています...");
inline constexpr int IDS_KXSB_NO_TEMP_FOLDER = 61204;
inline const std::string MSG_KXSB_NO_TEMP_FOLDER = Cp932Literal(u8"テンポラリ フォルダがありません。");
/// "%s" is the error text.
inline constexpr int IDS_KXSB_APP_ERROR = 61205;
inline const std::string MSG_KXSB_APP_ERROR = Cp932Literal(u8"アプリケーション エラー\n%s");
inline constexpr int IDS_KXSB_DELETE_TEMP_FAILED = 61206;
inline const std::string MSG_KXSB_DELETE_TEMP_FAILED =
    Cp932Literal(u8"テンポラリ フォルダの削除に失敗しました。");

/// The title of a document that has no package file yet.
inline const std::string KXSB_UNTITLED = Cp932Literal(u8"無題");
inline const std::string MSG_KXSB_UNZIPPING = Cp932Literal(u8"解凍中...");
inline const std::string MSG_KXSB_ZIPPING = Cp932Literal(u8"圧縮中...");
inline const std::string MSG_KXSB_PACKAGE_READ_FAILED =
    Cp932Literal(u8"パッケージ交換ファイルの読み込みに失敗しました。");
/// Follows MSG_KXSB_PACKAGE_READ_FAILED and "\n\n".
inline const std::string MSG_KXSB_NO_DISK_SPACE =
    Cp932Literal(u8"作業フォルダのディスクの空き容量が足りません。");
/// Follows the package path and "\n\n".
inline const std::string MSG_KXSB_NO_MANIFEST_IN_ZIP = Cp932Literal(
    u8"この ZIP 形式のファイルにはマニフェスト ファイルが含まれていません。\n"
    u8"パッケージ交換ファイルではない ZIP 形式 のファイルです。\n"
    u8"パッケージ交換ファイルには 'imsmanifest.xml' が含まれています。");
/// Followed by the archiver's output text.
inline const std::string MSG_KXSB_PACKAGE_SAVE_FAILED =
    Cp932Literal(u8"パッケージ交換ファイルの保存に失敗しました。\n\n");

/// Follows the structure file path.
inline const std::string MSG_KXSB_STRUCTURE_READ_FAILED =
    Cp932Literal(u8"\n\n構成情報ファイルの読み込みに失敗しました。");
/// Follows the structure file path and "\n\n".
inline const std::string MSG_KXSB_NOT_STRUCTURE_FILE =
    Cp932Literal(u8"Kexomind Author が出力した構成情報ファイルではありません。");
inline const std::string MSG_KXSB_MANIFEST_WRITE_FAILED =
    Cp932Literal(u8"マニフェスト ファイルの出力に失敗しました。");
inline const std::string MSG_KXSB_COPY_FAILED =
    Cp932Literal(u8"リソース ファイルのコピーに失敗しました。");
/// "%s" the files of exported pages left out of an import (each followed by "\n"): symbolic
/// links, or no regular files.
inline const std::string MSG_KXSB_LINKED_FILES_SKIPPED = Cp932Literal(
    u8"次のファイルはシンボリック リンクか通常のファイルではないため、取り込みませんでした。\n\n%s");
/// The caption of the progress window while the import copies the files.
inline const std::string MSG_KXSB_COPYING = Cp932Literal(u8"リソース ファイルのコピー中...");
/// "%s" the file there already, then the file that would replace it.
inline const std::string MSG_KXSB_REPLACE_FILE = Cp932Literal(
    u8"%s\n\nこのフォルダには同じ名前のファイルが既にあります。\n次のファイルで置き換えますか?\n\n%s");
/// "%s" the list of missing files (each followed by "\n"), "%d" their number.
inline const std::string MSG_KXSB_FILES_MISSING = Cp932Literal(u8"%s\n%d個のファイルが存在しません。");
/// The page selection: "%d" the number of pages chosen, then the number without a structure file.
inline const std::string MSG_KXSB_STRUCTURE_FILES_MISSING = Cp932Literal(
    u8"%d個選択しましたが%d個のファイルに構成情報ファイル(.csv)が存在しません。\n");
inline const std::string MSG_KXSB_STRUCTURE_FILES_HINT =
    Cp932Literal(u8"Kexomind Author Version 2.60 以上で SCORM 対応教材を出力してください。");
inline const std::string MSG_KXSB_CONTINUE_IMPORT =
    Cp932Literal(u8"残りの Kexomind Author 教材 HTML ファイルの取り込みを継続しますか?");
/// "%d" the number of pages left out.
inline const std::string MSG_KXSB_SAME_NAME_ADDED =
    Cp932Literal(u8"既に追加しているファイルと名前が同じです。(%d個)");
inline const std::string MSG_KXSB_LOM_IS_MANIFEST =
    Cp932Literal(u8"'imsmanifest.xml' はマニフェスト ファイルです。");
/// Follows the LOM path typed in the import dialog and "\n\n".
inline const std::string MSG_KXSB_LOM_MISSING =
    Cp932Literal(u8"この LOM ファイルは見つかりません。ファイルのパスを確かめてください。");
inline const std::string MSG_KXSB_IMPORT_DONE =
    Cp932Literal(u8"Kexomind Author 教材 HTML ファイルの取り込みが正常に終了しました。");
/// Follows the manifest path and "\n\n".
inline const std::string MSG_KXSB_NOT_XML = Cp932Literal(u8"XML 形式のファイルではありません。");
/// A resource element with more than 128 node arrays (shown as an application error).
inline const std::string MSG_KXSB_TOO_MANY_REFERENCES = Cp932Literal(u8"最大参照数を超えました。");
/// Follows the file's name in the manifest and "\n\n".
inline constexpr int IDS_KXSB_NOT_IN_PACKAGE = 61209;
inline const std::string MSG_KXSB_NOT_IN_PACKAGE =
    Cp932Literal(u8"このファイルはパッケージ交換ファイル(.zip)に含まれていません。");
/// "%08x" the system's error code.
inline const std::string MSG_KXSB_OPEN_ASSOCIATED_FAILED =
    Cp932Literal(u8"関連付けされたプログラムで開くことができませんでした。(%08x)");

}  // namespace kx
