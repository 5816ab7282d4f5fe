// The texts of the SCORM additions: the interface put into a plain HTML page, the frame file and
// the CMI page written beside a page, and the messages of the two commands. CP932 bytes,
// converted once from the UTF-8 literals here.
#pragma once

#include <string>

#include "constants/kx_constants.h"
#include "text/cp932.h"

namespace kx {

/// The project type of a management system of another maker ("標準"); 0 and 1 are the two modes
/// of the program's own WBT server.
inline constexpr int SCORM_PROJECT_TYPE_STANDARD = 2;

/// The index of a browser's texts: 1 for Netscape, 0 (Internet Explorer) for anything else.
[[nodiscard]] constexpr int ScormBrowserIndex(int browser) {
    return browser == BROWSER_NETSCAPE ? BROWSER_NETSCAPE : BROWSER_IE;
}

// ---- Marks searched in a page --------------------------------------------------------------------

/// The first line of the inserted body block: a page holding it already has the interface.
inline const std::string SCORM_INTERFACE_MARKER = "<!-- TAVRIN SCORM Interface -->";

/// The character set of the frame file and the CMI page, which are written in code page 932:
/// without it a learning-management page in another character set (UTF-8) would show their
/// Japanese texts garbled.
inline const std::string SCORM_CHARSET_META =
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">";

// ---- The inputs of the interface (the body block and the CMI page share them) --------------------
// "%s" is the send button's caption, "%d" the project type; both are inserted as typed.

/// The head line that loads the run-time page; "%s" is its file name.
inline const std::string SCORM_HEAD_LINE[BROWSER_COUNT] = {
    "<script language=\"JScript\" src=\"%s\"></script>",
    "<script language=\"JavaScript\" src=\"%s\"></script>"};
inline const std::string SCORM_FORM_OPEN = "<form name=\"KXAFormMain\" id=\"KXAFormMain\">";
inline const std::string SCORM_FORM_RULE = "<hr>";
inline const std::string SCORM_FORM_CLOSE = "</form>";
/// The Internet Explorer send button; "%s" is the attribute text SCORM_SEND_ATTRIBUTES_IE.
inline const std::string SCORM_SEND_BUTTON_IE =
    "<input id=\"KxaSendButton\" type=\"button\" %s onclick='document.all(\"KxaSendButton\")"
    ".enablement = \"disabled\"; document.all(\"KxaSendButton\").disabled = true; "
    "sendToLMS(0, \"00:00:00\", 5, \"\", \"\", true);'>";
inline const std::string SCORM_SEND_ATTRIBUTES_IE = "value=\"%s\" name=\"B1\" title=\"%s\"";
/// The Netscape send button; "%s" is the caption. It sends only while it still has a caption.
inline const std::string SCORM_SEND_BUTTON_NN =
    "<input name=\"KxaSendButton\" id=\"KxaSendButton\" type=\"button\" value=\"%s\" "
    "onclick='if(document_all(\"KxaSendButton\").value != \"\"){document_all(\"KxaSendButton\")"
    ".value = \"\"; sendToLMS(0, \"00:00:00\", 5, \"\", \"\", true);}'>";
inline const std::string SCORM_CLOSE_BUTTON[BROWSER_COUNT] = {
    Cp932Literal(u8"<input id=\"KxaCloseButton\" type=\"button\" value=\"閉じる\" name=\"B1\" "
                 u8"title=\"閉じる\" onclick='top.window.close();'>"),
    Cp932Literal(u8"<input name=\"KxaCloseButton\" id=\"KxaCloseButton\" type=\"button\" "
                 u8"value=\"閉じる\" onclick='top.window.close();'>")};
inline const std::string SCORM_ENABLE_FIELD[BROWSER_COUNT] = {
    "<input id=\"ID_KXA_SCORM_ENABLE\" type=\"hidden\" value=\"1\">",
    "<input name=\"ID_KXA_SCORM_ENABLE\" id=\"ID_KXA_SCORM_ENABLE\" type=\"hidden\" value=\"1\">"};
inline const std::string SCORM_TYPE_FIELD[BROWSER_COUNT] = {
    "<input id=\"ID_KXA_STANDARD_TYPE\" type=\"hidden\" value=\"%d\">",
    "<input name=\"ID_KXA_STANDARD_TYPE\" id=\"ID_KXA_STANDARD_TYPE\" type=\"hidden\" "
    "value=\"%d\">"};

// ---- The interface command ------------------------------------------------------------------------

inline const std::string SCORM_ADD_TITLE = Cp932Literal(u8"HTML ファイルに SCORM 機能の追加");
/// The send button's caption and the project type the dialog starts with.
inline const std::string SCORM_DEFAULT_CAPTION = Cp932Literal(u8"終了して次へ");
inline constexpr int IDS_SCORM_ADD_FAILED = 61244;
inline const std::string MSG_SCORM_ADD_FAILED = Cp932Literal(u8"SCORM 機能の追加に失敗しました。");
inline constexpr int IDS_SCORM_ADDED = 61222;
inline const std::string MSG_SCORM_ADDED = Cp932Literal(u8"SCORM 情報送信機能を追加しました。");
/// Follow the page's path and a blank line.
inline const std::string MSG_SCORM_ALREADY_ADDED =
    Cp932Literal(u8"既に SCORM 機能が追加されています。");
inline const std::string MSG_SCORM_KXAUTHOR_PAGE = Cp932Literal(
    u8"Kexomind Author で出力した教材 HTML ファイルです。\n"
    u8"このコマンドはプレーンな HTML ファイルに SCORM 機能を追加します。");
inline const std::string MSG_STRIP_COMMENTS_QUESTION =
    Cp932Literal(u8"スクリプト ファイルからコメントを取り去りますか?");
inline const std::string MSG_STRIP_COMMENTS_FAILED = Cp932Literal(u8"コメントの除去に失敗しました。");
inline const std::string MSG_STRIP_COMMENTS_DONE =
    Cp932Literal(u8"コメントの除去を正常に終了しました。");

// ---- The frame file command ------------------------------------------------------------------------

inline const std::string SCORM_FRAME_TITLE = Cp932Literal(u8"SCORM フレーム ファイルの作成");
/// The title field's first text.
inline const std::string SCORM_FRAME_DEFAULT_TITLE = Cp932Literal(u8"KX SCORM フレーム");
/// Ends the frame file name of a standard-type page, after the page's name without extension.
inline const std::string SCORM_FRAME_NAME_SUFFIX = "_Frame.htm";
inline constexpr int IDS_SCORM_FRAME_DONE = 61270;
inline const std::string MSG_SCORM_FRAME_DONE =
    Cp932Literal(u8"SCORM フレーム ファイルを作成しました。");
/// "%d" is the writer's result.
inline const std::string MSG_SCORM_FRAME_FAILED =
    Cp932Literal(u8"フレーム HTML の出力に失敗しました。(%d)");

}  // namespace kx
