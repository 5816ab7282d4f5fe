// Checks of the remote names and folders an upload writes to, so that text from an address or
// a document can only name files inside the folder it means.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kx {

/// True for a name of one entry in the current remote folder: not empty, not "." or "..",
/// without a byte below 0x20 or 0x7F anywhere (such a byte would end or split an FTP command,
/// even where it follows a lead byte), and without '/' or a single-byte '\' (the trail byte of a
/// two-byte character does not count; a lead byte takes only a byte of the trail range).
[[nodiscard]] bool IsSafeRemoteName(std::string_view name);

/// The remote folder as an absolute path ending with '/' ("/a/b" gives "/a/b/", "/" stays);
/// nullopt for a folder that is not absolute or that holds an empty, "." or ".." component or
/// a component IsSafeRemoteName refuses.
[[nodiscard]] std::optional<std::string> CheckedRemoteFolder(std::string_view folder);

/// True for a server name that can stand in a URL as it is: a host name or IPv4 address of
/// letters, digits, '.', '-' and '_', or an IPv6 address in brackets.
[[nodiscard]] bool IsSafeServerName(std::string_view server);

}  // namespace kx
