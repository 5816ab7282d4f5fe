// The reader of the structure file (".csv") that the authoring program writes beside each page
// it exports for the package builder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "imported_page.h"

namespace kx {

/// Reads the lines of the file at path (CP932 path text) into lines, appending one empty line
/// for the end of the file, as a line reader that meets the end does. false when the file cannot
/// be read (lines unchanged).
[[nodiscard]] bool ReadStructureLines(std::string_view path, std::vector<std::string>& lines);

/// Splits text at every separator; empty fields remain, and what follows the last separator is
/// the last field.
void SplitFields(std::string_view text, char separator, std::vector<std::string>& fields);

/// Fills page from the fields of all lines of one structure file, read as one sequence (see the
/// format in imported_page.h): false, with page partly filled, when the first field is not
/// "KXSB" (ASCII case ignored). folder (ending with its separator) is prefixed to the page path
/// and to every non-empty file of both lists. The second list's count
/// follows the first list also when that is empty, as the authoring program writes it.
[[nodiscard]] bool ParseStructureLines(const std::vector<std::string>& lines, std::string_view folder,
                                       ImportedPage& page);

}  // namespace kx
