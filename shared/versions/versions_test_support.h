// Test helpers for the earlier versions: files of the earlier layouts built from a material, the
// values that differ from version 310 written out by hand, and the material as it must read
// back.
#pragma once

#include <cstdint>
#include <string>

#include "docfile/docfile_test_support.h"

namespace kx::testing {

/// The record layouts of the earlier generations that the tests write.
enum class EarlierLayout { V212, V252, V300, V302, V305 };

/// The first version of layout's generation.
[[nodiscard]] std::int32_t FirstVersionOf(EarlierLayout layout);

/// The file of doc's tree in layout, headed by version: a document file, or a parts file of the
/// tree's nodes after the material entry when parts is set. The Root, Answer, Comment, Sentence
/// and Link bodies are written value by value; the others as version 310 writes them. In
/// versions 212 to 251 each candidate's comment text is its composed comment.
[[nodiscard]] std::string EarlierFile(CKXAuthorDoc& doc, EarlierLayout layout,
                                      std::int32_t version, bool parts = false);

/// Where the Root count stands in a document file of doc's tree: after the header, the item
/// count, the entries (five values and a name each) and the current index.
[[nodiscard]] std::size_t RootCountOffset(const CKXAuthorDoc& doc);

/// bytes with the int32 at offset replaced by value.
[[nodiscard]] std::string WithInt(std::string bytes, std::size_t offset, std::int32_t value);

/// Turns doc's records into what a file of layout reads back as: the values the layout lacks
/// set as the readers set them (not the answer displays and scores, which the open sets).
void ApplyEarlierDefaults(CKXAuthorDoc& doc, EarlierLayout layout);

}  // namespace kx::testing
