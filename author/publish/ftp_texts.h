// The texts the FTP transfer shows: connection failures, the copy status and the list of files
// that were not uploaded. All CP932.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

/// No transfer session could be started.
[[nodiscard]] const std::string& FtpSessionFailedText();
/// The server did not answer in time.
[[nodiscard]] const std::string& FtpTimeoutText();
/// The server refused the user name or the password.
[[nodiscard]] const std::string& FtpLoginFailedText();
/// No connection could be made to the server.
[[nodiscard]] const std::string& FtpCannotConnectText();
/// No encrypted (TLS) connection could be made: the server offers none where one is required,
/// or its certificate does not pass the checks (our own words).
[[nodiscard]] const std::string& FtpTlsFailedText();
/// Why a server's refusal of TLS fails: it took TLS before (our own words).
[[nodiscard]] const std::string& FtpTlsDroppedText();
/// A folder's listing could not be read (our own words).
[[nodiscard]] const std::string& FtpListingFailedText();
/// A remote name, folder or logon that cannot be sent in an FTP command (our own words).
[[nodiscard]] const std::string& FtpNameRefusedText();
/// The server's certificate did not pass the checks (our own words).
[[nodiscard]] const std::string& FtpCertificateRefusedText();
/// The connection to the server ended in the middle of a request (our own words).
[[nodiscard]] const std::string& FtpConnectionLostText();
/// A file of this computer could not be read or written for the transfer (our own words).
[[nodiscard]] const std::string& FtpLocalFileFailedText();
/// A transfer failed for a cause without words of its own (our own words).
[[nodiscard]] const std::string& FtpTransferFailedText();
/// The peer answered with bytes that are no FTP reply: no FTP server listens there (our own words).
[[nodiscard]] const std::string& FtpNotFtpReplyText();
/// The server has no room left for the file (a reply of 552 or 452; our own words).
[[nodiscard]] const std::string& FtpServerFullText();
/// A name or folder that the server's encoding of names (UTF-8) cannot hold (our own words).
[[nodiscard]] const std::string& FtpNameNotCarriedText();
/// The folder the server puts the logon in has a name CP932 cannot hold, or none the program can
/// use (our own words).
[[nodiscard]] const std::string& FtpLogonFolderUnreadableText();
/// The names of a folder of the server that CP932 cannot hold, which are not shown (our own words).
[[nodiscard]] const std::string& FtpNamesLeftOutText();
/// A CA file that holds no certificate the transfer library can read (our own words).
[[nodiscard]] const std::string& FtpNoCertificatesText();
/// The CA certificates of the FTP settings could not be read, with the file's path beneath.
[[nodiscard]] std::string FtpCaFileFailedText(std::string_view path);

/// "<name> をコピー中...", shown while a file is copied before any estimate.
[[nodiscard]] std::string FtpCopyingText(std::string_view name);
/// "<name> を確認中...", shown while a file or folder on the server is read before the copy.
[[nodiscard]] std::string FtpCheckingText(std::string_view remoteName);
/// The copy status with the remaining time of the whole upload: "... 残り <m>分<s>秒" when
/// at least a minute is left, else "... 残り <s>秒" (an ideographic space before "残り").
[[nodiscard]] std::string FtpRemainingText(std::string_view name, std::uint64_t remainingMs);
/// The copy status while no remaining time is known yet: "... 残り時間を計算中" (an ideographic
/// space before it).
[[nodiscard]] std::string FtpEstimatingText(std::string_view name);
/// One entry of the list of files that were not uploaded: "<name>\n", followed by the reason,
/// each of its lines indented ("  <reason>\n"): the server's or the transfer library's words,
/// else the program's text for the kind of failure (errorCode, an FtpFailure code) when it has
/// one.
[[nodiscard]] std::string FtpFailedFileLine(std::string_view remoteName, int errorCode, std::string_view reason);
/// A message with its reason beneath it after a blank line; the message alone when the reason
/// is empty or says the same, the reason alone when there is no message.
[[nodiscard]] std::string FtpTextWithReason(std::string_view text, std::string_view reason);
/// The program's words for a failure with the server's reply (or the reason) on the line beneath,
/// each said once, for a list of failed files.
[[nodiscard]] std::string FtpFailureLines(std::string_view text, std::string_view reason);
/// FtpListingFailedText with the failure of the listing (its text and reason, an FtpFailure's)
/// beneath it, each said once: the server's reply where it refused.
[[nodiscard]] std::string FtpListingFailureText(std::string_view text, std::string_view reason);

}  // namespace kx
