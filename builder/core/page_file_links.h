// The files an exported page names are taken only when they are regular files inside the page's
// folder: a symbolic link planted there (or in a folder below it) could pull any file of the
// user into the package.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "structure/imported_page.h"

namespace kx {

/// True when the file at pathText (inside folderText) is reached through a symbolic link (the
/// file itself or a folder between the two), or exists and is no regular file (a pipe, a
/// device, a folder). A missing file is none of these.
[[nodiscard]] bool IsLinkOrSpecialFile(std::string_view pathText, std::string_view folderText);

/// Takes the files of the page's lists that IsLinkOrSpecialFile refuses out of the page: the
/// extra file and the second file of a pair are emptied, a pair whose first file is refused is
/// dropped. The page itself is left to the caller. Returns the refused paths.
[[nodiscard]] std::vector<std::string> DropLinkedFiles(ImportedPage& page, std::string_view folderText);

}  // namespace kx
