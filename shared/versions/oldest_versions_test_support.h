// Test helpers for the oldest versions (107 to 211): files of their layouts built value by value
// from a material, and the material as such a file must read back.
#pragma once

#include <cstdint>
#include <string>

#include "docfile/docfile_test_support.h"

namespace kx::testing {

/// The record layouts of the oldest generations. Version 210 stores what 205 to 209 store.
enum class OldestLayout { V107, V200, V204, V205, V211 };

/// The first version of layout's generation.
[[nodiscard]] std::int32_t FirstVersionOf(OldestLayout layout);

/// The file of doc's tree in layout, headed by version: a document file, or with parts a parts
/// file of the nodes after the material entry (bodies of layout, which must be V205 or V211 for
/// the body to have the parts order). Versions below 200 store the item kinds as their old codes
/// and no Html, Link or Control section; each candidate's comment text is its composed comment.
[[nodiscard]] std::string OldestFile(CKXAuthorDoc& doc, OldestLayout layout, std::int32_t version,
                                     bool parts = false);

/// The old code of an item kind in versions below 200.
[[nodiscard]] std::int32_t OldItemCode(int kind);

/// Turns doc's records into what a file of layout reads back as: the values the layout lacks set
/// as the readers set them. The material id and creation time of the Root are left as they are
/// (the append gives new ones where the layout lacks them), as are the answer displays and the
/// scores, which the open sets.
void ApplyOldestDefaults(CKXAuthorDoc& doc, OldestLayout layout);

}  // namespace kx::testing
