// Reading a folder listing of an FTP server and matching names against a wildcard pattern.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

/// One entry of a remote folder (name as the server sends it, CP932 for this program).
struct FtpFindEntry {
    std::string name;
    bool isFolder = false;
    /// The machine listing's "perm" fact says the file may not be written (it lacks "w").
    bool readOnly = false;

    bool operator==(const FtpFindEntry&) const = default;
};

/// The entries of a machine listing (MLSD: "fact=value;...; name" per line), in the server's
/// order; the folder itself and its parent are left out; a file whose "perm" fact lacks "w" is
/// read-only. Nothing at all when a line is of another form, or the last line has no line end (it may be cut): its name cannot be told.
[[nodiscard]] std::optional<std::vector<FtpFindEntry>> ParseMachineListing(std::string_view listing);
/// The entries of a plain listing (LIST), in the server's order: the Unix form ("drwxr-xr-x 2 u g
/// 4096 Jan 1 12:00 name"), with or without the link count, owner or group, with a month name
/// (English or Japanese) or a numeric date ("2024-12-14 22:00"), a link shown as "name ->
/// target"; or the DOS form ("01-31-24 10:00AM <DIR> name"). A name runs from its column to the
/// line's end, blanks and all. "total" lines, "." and ".." are left out. Nothing at all when a
/// line is of neither form or could be read in two ways (an owner named like a month), or the
/// last line has no line end: a name cannot be told for certain.
[[nodiscard]] std::optional<std::vector<FtpFindEntry>> ParsePlainListing(std::string_view listing);
/// The entries of a name listing (NLST: one name a line, perhaps after the folder's path), a
/// name being a folder when the line of plainListing that ends with it shows a folder. Nothing
/// when the last line has no line end.
[[nodiscard]] std::optional<std::vector<FtpFindEntry>> ParseNameListing(std::string_view names,
                                                                        std::string_view plainListing);

/// True when name matches pattern: '*' stands for any run of characters, '?' for one
/// character (one or two bytes of CP932), everything else for itself; "*.*" matches every name,
/// with or without a dot.
[[nodiscard]] bool MatchesFtpPattern(std::string_view name, std::string_view pattern);

}  // namespace kx
