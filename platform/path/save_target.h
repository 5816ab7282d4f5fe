// Where a save of a file the author named writes: through a symbolic link to the file it leads
// to, so that the link stays and everyone who opens the file sees the new contents.
#pragma once

#include <filesystem>

namespace kx {

/// The file a save of path replaces: path itself, or, when path is a symbolic link that leads
/// (through any chain of links) to a regular file, that file; the save writes its temporary file
/// beside it and renames it over it, and the link stays as it was, as desktop editors save. A
/// link that leads nowhere or to anything but a regular file is replaced itself, as before.
[[nodiscard]] std::filesystem::path SaveTarget(const std::filesystem::path& path);

}  // namespace kx
