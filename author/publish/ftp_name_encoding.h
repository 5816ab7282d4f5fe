// The encoding of the names an FTP server gives and takes: UTF-8 where it offers it (the "UTF8"
// line of its FEAT reply), code page 932 otherwise. The program names files and folders in CP932;
// a name goes to the server and comes back from it as the same characters, or not at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

enum class FtpNameEncoding {
    Cp932,  ///< the server's names are the program's bytes
    Utf8,   ///< the server names its files in UTF-8
};

/// The encoding of a server whose FEAT reply has the lines given (the reply lines as they came,
/// the feature lines beginning with a blank): UTF-8 when a feature line is "UTF8".
[[nodiscard]] FtpNameEncoding NameEncodingOffered(const std::vector<std::string>& featureReply);

/// A CP932 name or path as the server names it, by the code page's own mapping (a character the
/// code page holds twice, as NEC and as IBM, names the one character); nullopt when its encoding
/// cannot hold it (a byte that is no CP932 character).
[[nodiscard]] std::optional<std::string> ServerNameFromCp932(std::string_view cp932, FtpNameEncoding encoding);

/// A name of the server as the program names it (CP932); nullopt when CP932 cannot hold it or
/// would give it back to the server as another name.
[[nodiscard]] std::optional<std::string> Cp932FromServerName(std::string_view name, FtpNameEncoding encoding);

/// A name of the server as the author is told of it where CP932 cannot hold it: each character
/// without a CP932 form, or byte that is no character, shown as '?'.
[[nodiscard]] std::string ToldServerName(std::string_view name, FtpNameEncoding encoding);

}  // namespace kx
