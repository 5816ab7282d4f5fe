// Reading a folder listing of an FTP server and matching names against a wildcard pattern.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kx {

/// One entry of a remote folder (name as the server sends it, CP932 for this program).
struct FtpFindEntry {
    std::string name;
    bool isFolder = false;

    bool operator==(const FtpFindEntry&) const = default;
};

/// The entries of a machine listing (MLSD: "fact=value;...; name" per line), in the server's
/// order; the folder itself and its parent are left out.
[[nodiscard]] std::vector<FtpFindEntry> ParseMachineListing(std::string_view listing);
/// The entries of a plain listing (LIST) in the Unix form ("drwxr-xr-x 2 u g 4096 Jan 1 12:00
/// name", a link shown as "name -> target") or the DOS form ("01-31-24 10:00AM <DIR> name");
/// lines of neither form, "." and ".." are left out.
[[nodiscard]] std::vector<FtpFindEntry> ParsePlainListing(std::string_view listing);

/// True when name matches pattern: '*' stands for any run of characters, '?' for one
/// character (one or two bytes of CP932), everything else for itself; "*.*" matches every name,
/// with or without a dot.
[[nodiscard]] bool MatchesFtpPattern(std::string_view name, std::string_view pattern);

}  // namespace kx
