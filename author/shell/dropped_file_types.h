// What a file dropped on the teaching-material tree becomes, by its extension.
#pragma once

#include <string_view>

namespace kx {

enum class DroppedFileType { None, Document, Picture, Movie, Sound, Html, Parts };

/// The type of a dropped file by its extension (dot included), compared without regard to case
/// with the known extensions in their order, each time cut to the known one's length: ".html"
/// is taken by ".htm" and ".jpgx" by ".jpg". None when no extension matches.
[[nodiscard]] DroppedFileType DroppedFileTypeOf(std::string_view extension);

/// The insert command of the tree for a picture, movie, sound or HTML file; 0 for the others.
[[nodiscard]] int InsertCommandFor(DroppedFileType type);

}  // namespace kx
