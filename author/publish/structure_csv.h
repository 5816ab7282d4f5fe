// Writing the structure file beside a published page: the one-line CSV that the package builder
// imports with the page (its format is shared with the builder's reader).
#pragma once

#include <string>
#include <string_view>

#include "document/structure_info.h"
#include "structure/structure_file.h"

namespace kx {

class DocumentHost;

/// CStructureInfo::WriteCsv: writes StructureCsvText(info) to path (CP932 path text), replacing
/// an existing file completely through a temporary file beside it. 1 when written; 0 after the
/// file error was shown through host (an existing file then stays as it was), naming shownPath
/// when given, else path. With shownPath, path is a file of the save's own that takes the name
/// shownPath later: it is written straight into.
int WriteStructureCsv(const CStructureInfo& info, std::string_view path, DocumentHost& host,
                      std::string_view shownPath = {});

}  // namespace kx
