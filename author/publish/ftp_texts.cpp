/*
 * Holds the Japanese messages of the FTP transfer and joins them with file names, times and
 * failure reasons. Literals are written as UTF-8 and turned into CP932 by Cp932Literal, so names
 * and reasons passed in must be CP932 too, or one message would mix encodings. Fixed texts are
 * handed out by reference, composed ones as new strings. The status lines all build on
 * FtpCopyingText or its checking counterpart, while the functions that join a message and a reason
 * leave out an empty or repeated part.
 */
#include "publish/ftp_texts.h"

#include "publish/ftp_connection.h"
#include "text/cp932.h"

namespace kx {
namespace {

// These fragments are built during static initialisation, so the status functions that append them
// are not for use in another source file's static initialisers.
const std::string COPYING = Cp932Literal(u8" をコピー中...");
const std::string CHECKING = Cp932Literal(u8" を確認中...");
// The remaining time follows an ideographic space.
const std::string REMAINING = Cp932Literal(u8"　残り ");
const std::string MINUTES = Cp932Literal(u8"分");
const std::string SECONDS = Cp932Literal(u8"秒");
const std::string ESTIMATING = Cp932Literal(u8"　残り時間を計算中");

}  // namespace

// Like the fixed texts after it, built on the first call and kept until the program ends, so a
// caller may hold a string_view of it, as FtpFailedFileLine does.
const std::string& FtpSessionFailedText() {
    static const std::string text = Cp932Literal(u8"インターネットセッションを開始できませんでした。");
    return text;
}

const std::string& FtpTimeoutText() {
    static const std::string text =
        Cp932Literal(u8"処理がタイムアウトになりました。\nFTPサーバー名を確認してください。");
    return text;
}

const std::string& FtpLoginFailedText() {
    static const std::string text = Cp932Literal(u8"ユーザー名またはパスワードが正しくありません。");
    return text;
}

const std::string& FtpCannotConnectText() {
    static const std::string text =
        Cp932Literal(u8"サーバーに接続できませんでした。\nFTPサーバー名を確認してください。");
    return text;
}

const std::string& FtpTlsFailedText() {
    static const std::string text = Cp932Literal(
        u8"サーバーと暗号化された接続 (TLS) を確立できませんでした。\nFTP パスの情報とサーバーの証明書を確認してください。");
    return text;
}

const std::string& FtpTlsDroppedText() {
    static const std::string text =
        Cp932Literal(u8"このサーバーはこれまで暗号化された接続 (TLS) を受け付けていました。");
    return text;
}

const std::string& FtpListingFailedText() {
    static const std::string text = Cp932Literal(u8"フォルダの内容を読み込めませんでした。");
    return text;
}

const std::string& FtpNameRefusedText() {
    static const std::string text = Cp932Literal(u8"FTP サーバーに送れない文字 (制御文字など) が含まれています。");
    return text;
}

const std::string& FtpCertificateRefusedText() {
    static const std::string text = Cp932Literal(
        u8"サーバーの証明書を確かめられませんでした (このコンピューターが信頼する証明書ではないか、サーバー名と合いません)。");
    return text;
}

const std::string& FtpConnectionLostText() {
    static const std::string text = Cp932Literal(u8"FTP サーバーとの接続が途中で切れました。");
    return text;
}

const std::string& FtpLocalFileFailedText() {
    static const std::string text = Cp932Literal(u8"このコンピューターのファイルを読み書きできませんでした。");
    return text;
}

const std::string& FtpTransferFailedText() {
    static const std::string text = Cp932Literal(u8"FTP サーバーとのやり取りに失敗しました。");
    return text;
}

const std::string& FtpNotFtpReplyText() {
    static const std::string text = Cp932Literal(
        u8"接続先から FTP の応答ではないデータが届きました。\nFTP サーバー名とポート番号が FTP サーバーのものか確認してください。");
    return text;
}

const std::string& FtpServerFullText() {
    static const std::string text =
        Cp932Literal(u8"FTP サーバーの空き容量が足りないため、ファイルを保存できませんでした。");
    return text;
}

const std::string& FtpNameNotCarriedText() {
    static const std::string text =
        Cp932Literal(u8"FTP サーバーの文字コード (UTF-8) で表せない文字が含まれています。");
    return text;
}

const std::string& FtpLogonFolderUnreadableText() {
    static const std::string text =
        Cp932Literal(u8"FTP サーバーのログオン先フォルダーの名前を読み取れません。");
    return text;
}

const std::string& FtpNamesLeftOutText() {
    static const std::string text = Cp932Literal(
        u8"次の名前はこのプログラムで扱えない文字 (シフト JIS にない文字、? で示します) を含むため、表示していません:");
    return text;
}

const std::string& FtpNoCertificatesText() {
    static const std::string text = Cp932Literal(u8"PEM 形式の証明書が見つかりません。");
    return text;
}

// Only the sentence is static; the path differs from call to call and is appended as given.
std::string FtpCaFileFailedText(std::string_view path) {
    static const std::string text = Cp932Literal(u8"CA 証明書のファイルを読み込めませんでした。");
    return text + "\n" + std::string(path);
}

std::string FtpCopyingText(std::string_view name) { return std::string(name) + COPYING; }

std::string FtpCheckingText(std::string_view remoteName) { return std::string(remoteName) + CHECKING; }

// Fractions of a second are cut off: 125900 ms gives 125 s, shown as 2分5秒, and 999 ms shows 0秒.
// There is no unit above minutes, so an hour reads 60分0秒.
std::string FtpRemainingText(std::string_view name, std::uint64_t remainingMs) {
    const std::uint64_t totalSeconds = remainingMs / 1000;
    const std::uint64_t minutes = totalSeconds / 60;
    const std::uint64_t seconds = totalSeconds % 60;
    std::string text = FtpCopyingText(name) + REMAINING;
    if (minutes > 0) text += std::to_string(minutes) + MINUTES;
    return text + std::to_string(seconds) + SECONDS;
}

std::string FtpEstimatingText(std::string_view name) { return FtpCopyingText(name) + ESTIMATING; }

std::string FtpFailedFileLine(std::string_view remoteName, int errorCode, std::string_view reason) {
    // The code numbers the failure for the program, not for the author: the author is told
    // what happened in words (the server's own, else the program's for the kind of failure).
    if (reason.empty()) {
        // A code without a case leaves the reason empty, and the entry is then the name line
        // alone.
        switch (errorCode) {
            case FTP_ERROR_TIMEOUT: reason = FtpTimeoutText(); break;
            case FTP_ERROR_LOGIN_FAILURE: reason = FtpLoginFailedText(); break;
            case FTP_ERROR_NAME_NOT_RESOLVED:
            case FTP_ERROR_CANNOT_CONNECT: reason = FtpCannotConnectText(); break;
            default: break;
        }
    }
    std::string line = std::string(remoteName) + "\n";
    // Splits the reason so that each line gets its own indent: "a\nb" becomes "  a\n  b\n". A
    // final newline adds no extra line. Searching for the byte is sound in CP932, where no second
    // byte of a character has the value of a newline.
    while (!reason.empty()) {
        const std::size_t end = reason.find('\n');
        line += "  " + std::string(reason.substr(0, end)) + "\n";
        reason = end == std::string_view::npos ? std::string_view() : reason.substr(end + 1);
    }
    return line;
}

// With both parts empty the result is empty, so calls can be nested without a stray blank line, as
// FtpListingFailureText does.
std::string FtpTextWithReason(std::string_view text, std::string_view reason) {
    if (reason.empty() || reason == text) return std::string(text);
    if (text.empty()) return std::string(reason);
    return std::string(text) + "\n\n" + std::string(reason);
}

// Joins with a single newline: a blank line, once passed through FtpFailedFileLine, would become a
// line of mere indent.
std::string FtpFailureLines(std::string_view text, std::string_view reason) {
    if (reason.empty() || reason == text) return std::string(text);
    if (text.empty()) return std::string(reason);
    return std::string(text) + "\n" + std::string(reason);
}

std::string FtpListingFailureText(std::string_view text, std::string_view reason) {
    // Must come before the joining: the inner call would turn the heading and "550 No" into one
    // text that no longer equals the heading, and the outer call would then print the heading
    // twice. Cleared, it yields the heading, a blank line and "550 No".
    if (text == FtpListingFailedText()) text = {};
    return FtpTextWithReason(FtpListingFailedText(), FtpTextWithReason(text, reason));
}

}  // namespace kx
