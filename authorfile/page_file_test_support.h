// Test helpers of the database output library: page files of every version the library reads,
// made from a material built in memory.
#pragma once

#include <cstdint>
#include <string>

#include "document/kx_author_doc.h"

namespace kx::testing {

/// The bytes of a page file of doc's material in version (310, 253, or 212, 252, 300, 302 and
/// 305, the first versions of the earlier generations) as it would lie at filePath (CP932 path
/// text): version 310 and 253 store the paths of files in its folder relative to it.
[[nodiscard]] std::string PageFileBytes(CKXAuthorDoc& doc, std::int32_t version,
                                        const std::string& filePath);
/// Writes PageFileBytes to filePath; false when the file could not be written.
bool WritePageFile(CKXAuthorDoc& doc, std::int32_t version, const std::string& filePath);

}  // namespace kx::testing
