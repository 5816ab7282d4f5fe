// Reading document files of the versions before 310 that the document file itself does not
// read (107 to 252 and 300 to 309): which reader generation serves which version, and the entry
// points through which opening a document, importing a parts file and merging a database page
// reach it.
#pragma once

#include <cstdint>

#include "archive/archive.h"
#include "document/kx_author_doc.h"

namespace kx {

/// Reads a whole document, the archive standing just after the version.
using EarlierLoadOperation = void (*)(CKXAuthorDoc& doc, Archive& ar);
/// Reads a body, the archive standing just after the version: bParts a parts file into
/// m_partsItems, bMerge a database page into the open material (its material entry, current
/// index, settings and strings dropped, its Questions given nQuestionId), neither a whole
/// document.
using EarlierBodyReader = void (*)(CKXAuthorDoc& doc, Archive& ar, bool bParts, bool bMerge,
                                   int nQuestionId);

/// One reader generation: the versions whose bodies share one layout.
struct EarlierGeneration {
    std::int32_t firstVersion;
    std::int32_t lastVersion;
    EarlierLoadOperation load;
    /// Null for the oldest generations, whose one load operation reads the whole file.
    EarlierBodyReader body;
    /// True when body also takes bMerge and nQuestionId (the generations from 212 on).
    bool merges;
};

/// The generation whose range holds version; null when no reader serves it (253 to 299 and
/// 310 are read by the document file itself; below 107 and above 310 nothing is read).
[[nodiscard]] const EarlierGeneration* FindEarlierGeneration(std::int32_t version);

/// Runs the load operation of version's generation on a document that the caller has emptied
/// (records, item list, counters at 0). False, with nothing read, when no generation serves
/// version. What the readers throw passes through: ArchiveError for a file that breaks off or
/// is damaged, std::bad_alloc when memory runs out; the document is then empty again.
[[nodiscard]] bool LoadEarlierVersion(CKXAuthorDoc& doc, Archive& ar, std::int32_t version);

/// The body reader that the import of a parts file uses for version: the generation's own for
/// the first version of generations 252 and above, that of generation 205 for every version
/// below 252; null for any other version (the import then reads nothing).
[[nodiscard]] EarlierBodyReader EarlierPartsReader(std::int32_t version);

/// The body reader that opening a further page of a database material uses for version: the
/// generation's own for the first version of each generation from 212 on; null for any other
/// version (the page then adds nothing).
[[nodiscard]] EarlierBodyReader EarlierPageReader(std::int32_t version);

}  // namespace kx
