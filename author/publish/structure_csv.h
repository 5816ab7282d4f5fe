// The structure file beside a published page: the one-line CSV that the package builder
// imports with the page (the written form of CStructureInfo).
#pragma once

#include <string>
#include <string_view>

#include "document/structure_info.h"

namespace kx {

class DocumentHost;

/// The bytes of the structure file of info: the tag "KXSB", the format code "30001", the page
/// file name, the reserved text, the title, the mastery score, the maximum time allowed, the
/// number of support pairs and their texts, the number of media pairs and their texts; every
/// field followed by one comma, nothing quoted, no line end.
[[nodiscard]] std::string StructureCsvText(const CStructureInfo& info);

/// CStructureInfo::WriteCsv: writes StructureCsvText(info) to path (CP932 path text), replacing
/// an existing file completely through a temporary file beside it. 1 when written; 0 after the
/// file error was shown through host (an existing file then stays as it was).
int WriteStructureCsv(const CStructureInfo& info, std::string_view path, DocumentHost& host);

}  // namespace kx
