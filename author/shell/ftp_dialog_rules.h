// The rules of the FTP dialogs that need no window: the file-type filter, the choice the browse
// dialog returns, and the site address the site dialog accepts. Texts are CP932.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kx {

/// A file-type filter: the display names and their patterns, pair by pair.
struct FtpFileFilter {
    std::vector<std::string> names;
    std::vector<std::string> patterns;
};

/// Reads "name|pattern|name|pattern|..." as pairs, each part followed by '|'; a name without a
/// following pattern and '|' is dropped.
[[nodiscard]] FtpFileFilter ParseFtpFilter(std::string_view text);

/// The default extension with a '.' in front when it lacks one ("" stays "").
[[nodiscard]] std::string WithLeadingDot(std::string_view extension);

/// True when the name box holds a wildcard pattern ('*' or '?').
[[nodiscard]] bool IsFtpWildcard(std::string_view text);

/// True when text is an ftp:// address ("ftp://" in any case).
[[nodiscard]] bool IsFtpAddressText(std::string_view text);

/// The target the browse dialog returns for the text of its name box.
struct FtpBrowseChoice {
    std::string url;   ///< the complete ftp:// address of the page
    std::string name;  ///< the name as typed; empty when a whole address was typed
};

/// The choice for nameText in the folder folderUrl (an ftp:// address): a text beginning with
/// "ftp://" (in any case) is the address itself and leaves the name empty; any other text is
/// put after the folder's address (a '/' added when it lacks one) and is the name. The default
/// extension (with its dot) is appended to the address and to the name when the last component
/// of the address's path holds no '.'.
[[nodiscard]] FtpBrowseChoice MakeFtpBrowseChoice(std::string_view folderUrl, std::string_view nameText,
                                                  std::string_view defaultExtension);

/// The site text as it stands after leaving its box: "ftp://" put in front of a text without
/// "://" (an empty text becomes "ftp://").
[[nodiscard]] std::string NormalisedFtpSite(std::string_view site);

/// True when the site dialog may be closed with OK: a site text, a user for the user logon, and
/// an address without "///" or "/:" whose part after "://" is not empty and holds neither ":/"
/// nor "//" (without "://", the whole text holds neither).
[[nodiscard]] bool IsFtpSiteAcceptable(std::string_view site, bool userLogon, std::string_view user);

}  // namespace kx
