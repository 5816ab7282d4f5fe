// The page file versions the library reads, one entry per version: which body reader reads a
// file of that version and how its pages differ.
#pragma once

#include <cstdint>

#include "archive/archive.h"
#include "document/kx_author_doc.h"

namespace kx {

/// One accepted page file version (the "version class" of the documents of that version).
struct KxaFileVersionClass {
    std::int32_t version;
    /// Reads the body of a page file, the archive standing just after the version: the whole
    /// material (bMerge false), or, for a further file, its items and records after the open
    /// material's (the file's material entry, settings and strings dropped). Archive errors and
    /// std::bad_alloc pass through; the document is then as it was before.
    void (*readBody)(CKXAuthorDoc& doc, Archive& ar, bool bMerge);
    /// False for the versions whose free-input and hyperlink answers never ask for an exact
    /// match on the page.
    bool exactMatchKeys;
};

/// The class of exactly that version (212, 252, 253, 300, 302, 305 or 310); null for any
/// other, also for versions that KXAuthor itself opens (254, 301, 309 ...).
[[nodiscard]] const KxaFileVersionClass* FindFileVersionClass(std::int32_t version);

}  // namespace kx
