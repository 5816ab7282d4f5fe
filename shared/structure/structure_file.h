// The structure file (".csv") that the authoring program writes beside each page it exports for
// the package builder, and that the package builder reads when it imports the page: one format,
// written and read here.
//
// The file is text: fields separated by ",", every field (the last one included) followed by
// ",". Field order: "KXSB"; the format code "30001"; the page's file name; a further file of the
// page; the title; the mastery score; the maximum time allowed; the number P of pairs of the
// first list, then 2P file fields; the number Q of pairs of the second list, then 2Q file fields.
// File fields are relative to the structure file's folder. A field that holds a comma, a line
// end or begins with a double quote is written between double quotes, with its double quotes
// doubled; every other field is written as it is, so the files of earlier versions read alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/structure_info.h"
#include "structure/imported_page.h"

namespace kx {

/// The bytes of the structure file of info (CP932, no line end).
[[nodiscard]] std::string StructureCsvText(const CStructureInfo& info);

/// Reads the lines of the file at path (CP932 path text) into lines, appending one empty line
/// for the end of the file, as a line reader that meets the end does. false when the file cannot
/// be read (lines unchanged).
[[nodiscard]] bool ReadStructureLines(std::string_view path, std::vector<std::string>& lines);

/// Splits text at every separator; empty fields remain, and what follows the last separator is
/// the last field.
void SplitFields(std::string_view text, char separator, std::vector<std::string>& fields);

/// The fields of all lines of one structure file as one sequence: the end of a line ends a field
/// as a comma does; a field between double quotes is taken without them, with doubled quotes
/// made single (and may hold commas and line ends). A field whose opening quote has no closing
/// quote before the next separator is taken as it stands.
[[nodiscard]] std::vector<std::string> StructureFields(const std::vector<std::string>& lines);

/// Fills page from the fields of one structure file. folder (ending with its separator) is
/// prefixed to the page path and to every non-empty file of both lists. false, with page partly
/// filled, when the file is not one the authoring program wrote: the first field is not "KXSB"
/// (ASCII case ignored), or the page, the further file or a file of a list is named by an
/// absolute path or one with a ".." part (such a name would take a file from outside the
/// exported folder into a package). The second list's count follows the first list also when
/// that is empty, as the authoring program writes it.
[[nodiscard]] bool ParseStructureLines(const std::vector<std::string>& lines, std::string_view folder,
                                       ImportedPage& page);

}  // namespace kx
