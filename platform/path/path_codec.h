// Paths as the document holds them (CP932 text, Windows form when stored) and as the disk knows
// them (native UTF-8 paths with '/').
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kx {

/// Drive and folder of a path, ending with its separator ("" when it has none). Both '\' and
/// '/' count as separators; the trail byte of a two-byte character never does.
[[nodiscard]] std::string GetFolderPart(std::string_view path);
/// The file-name part of a path; without its extension when titleOnly is set.
[[nodiscard]] std::string GetFileName(std::string_view path, bool titleOnly);

/// True when the path ends with a separator ('\' or '/'); the trail byte of a two-byte character
/// ("表" ends in the byte of '\') never counts.
[[nodiscard]] bool EndsWithSeparator(std::string_view path);
/// path followed by '/' unless it is empty or already ends with a separator.
[[nodiscard]] std::string WithFinalSeparator(std::string path);

/// True for a path that does not depend on a current folder: a native absolute path ("/..."),
/// a Windows path with a drive letter ("C:...") or a UNC path ("\\server\...").
[[nodiscard]] bool IsAbsolutePathText(std::string_view path);
/// True for a relative path text that stays inside the folder it is taken in: not empty, not
/// absolute, no drive letter of any kind and no ".." part ('/' and '\' both separate).
[[nodiscard]] bool IsContainedRelativePathText(std::string_view path);
/// True for one plain file name: a relative path text of one part only (no separator, no drive
/// letter), neither "." nor "..".
[[nodiscard]] bool IsPlainFileNameText(std::string_view name);
/// True for a Windows path with a drive letter or a UNC path, which has no meaning here.
[[nodiscard]] bool IsWindowsOnlyPathText(std::string_view path);

/// The native path of a path text: CP932 to UTF-8, '\' to '/'. A Windows-only path (drive letter,
/// UNC) gives an empty path, which names no file.
[[nodiscard]] std::filesystem::path NativePath(std::string_view pathText);
/// The path text (CP932) of a native path.
[[nodiscard]] std::string PathText(const std::filesystem::path& native);

/// A relative path text in the stored Windows form: every '/' separator becomes '\'.
[[nodiscard]] std::string ToStoredSeparators(std::string_view pathText);

/// True when the path text names an existing file or folder; false for an empty path.
[[nodiscard]] bool PathTextExists(std::string_view pathText);
/// True when the path text names an existing regular file.
[[nodiscard]] bool PathTextIsRegularFile(std::string_view pathText);

}  // namespace kx
