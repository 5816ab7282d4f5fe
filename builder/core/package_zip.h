// The package interchange file: unpacking a ZIP package into a folder and packing a folder into
// a ZIP package (libzip).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kx {

/// The most a package may unpack to, whatever the free space: 4 GiB.
inline constexpr std::uint64_t PACKAGE_UNPACKED_BYTES_MAX = std::uint64_t{4} << 30;
/// The most entries (files and folders) a package may hold.
inline constexpr std::uint64_t PACKAGE_ENTRIES_MAX = 10000;

/// Hears how far a packing or unpacking is: 0 to 1.
using PackageProgress = std::function<void(double)>;

/// The bounds of one unpacking.
struct UnzipLimits {
    std::uint64_t bytes = PACKAGE_UNPACKED_BYTES_MAX;
    std::uint64_t entries = PACKAGE_ENTRIES_MAX;
};

/// What UnzipPackage did.
enum class UnzipResult {
    Done = 0,        ///< unpacked, "imsmanifest.xml" lies at the top of the folder
    Failed = 1,      ///< not a readable ZIP file, an unsafe entry name, a write failure, or more
                     ///< entries or bytes than the limits allow
    NoManifest = 2,  ///< unpacked, but there is no "imsmanifest.xml" at the top of the folder
    NoSpace = 3,     ///< the entries do not fit in the free space of the target folder's disk
};

/// Unpacks every entry of the ZIP file packagePath into targetFolder (path texts, CP932),
/// recreating the stored folders and overwriting existing files. Every entry name is checked
/// before anything is written: a name that is absolute (leading '/' or '\', a drive letter) or
/// has a ".." part refuses the whole package, and so does a package of more than limits.entries
/// entries, or whose declared sizes together exceed limits.bytes (Failed) or the free space of
/// the target folder's disk (NoSpace). The declared sizes are not trusted while writing: the
/// bytes actually unpacked are counted, and an entry that unpacks to more than it declares, or
/// a total past either bound, stops the unpacking. Entry names in code page 932 and in UTF-8 are
/// both understood. On failure *reason (when given) holds the cause (CP932; a sentence for the
/// author when the file cannot be opened or an entry name is unsafe), and the files and
/// folders unpacked so far are removed again. progress, when given, hears how far the unpacking
/// is (0 to 1, by the bytes written) as it goes; it runs on the caller's thread.
[[nodiscard]] UnzipResult UnzipPackage(std::string_view packagePath, std::string_view targetFolder,
                                       std::string* reason = nullptr, const UnzipLimits& limits = {},
                                       const PackageProgress& progress = {});

/// Packs every regular file below workFolder, with its path relative to workFolder ('/'
/// separators, names in code page 932), into the ZIP file packagePath. The ZIP is written to a
/// temporary file beside packagePath and renamed over it only when complete, so a failed save
/// leaves an existing package as it was. Returns 0 on success; otherwise a positive value with
/// the cause in output (CP932). A folder without files is refused (a ZIP needs an entry).
/// progress, when given, hears how far the packing is (0 to 1) as it goes.
[[nodiscard]] int ZipPackage(std::string_view packagePath, std::string_view workFolder,
                             std::string& output, const PackageProgress& progress = {});

/// True when a ZIP entry name stays inside the folder it is unpacked into: not empty, not
/// absolute, no drive letter and no ".." part ('/' and '\' both separate).
[[nodiscard]] bool IsSafeEntryName(std::string_view name);
/// The reason given for an entry name that leads out of the folder (CP932).
[[nodiscard]] std::string UnsafeEntryText(std::string_view name);

}  // namespace kx
