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

/// Expects the seed file name of the versions reader fuzz target to hold bytes; with
/// KX_WRITE_SEEDS set in the environment it is written first (after a layout change).
void ExpectFuzzSeed(const std::string& name, const std::string& bytes);

/// Expects bytes, a document file of a material entry and one Unit, to be refused with the
/// damaged-file message, leaving a document that held a material with nothing, when: its item
/// count is 0; its first item kind is unknown (99, -1) or a Unit's; its Root count (at
/// rootCountAt) is 0; its Unit count (at unitCountAt) is -1, 0 or 2; it is cut anywhere after
/// the header.
void ExpectDamagedVariantsRefused(const std::string& bytes, std::size_t rootCountAt,
                                  std::size_t unitCountAt);

/// Turns doc's records into what a file of layout reads back as: the values the layout lacks
/// set as the readers set them (not the answer displays and scores, which the open sets).
void ApplyEarlierDefaults(CKXAuthorDoc& doc, EarlierLayout layout);

}  // namespace kx::testing
