// The two layouts of the document file container, version 310 and version 253: the same
// header, item list, sections and strings, read and written by one piece of code that takes the
// version written and the section writers and readers from a layout.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "archive/archive.h"
#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"

namespace kx {

/// The record sections after the Root records: container slots 1 to 14 (KxaFile records are
/// never stored).
inline constexpr int kFirstSectionSlot = 1;
inline constexpr int kSectionEndSlot = 15;

/// What one version of the container writes and reads with.
struct ContainerLayout {
    using WriteRootFn = void (CKXAuthorDoc::*)(Archive&, const ItemNodeList&, int, bool);
    using ReadRootFn = void (CKXAuthorDoc::*)(Archive&, unsigned, bool);
    using WriteSectionFn = void (CKXAuthorDoc::*)(Archive&, const ItemNodeList&, bool);
    using ReadSectionFn = void (CKXAuthorDoc::*)(Archive&, unsigned);
    /// Stores the records at the given store positions of one kind, in that order.
    using WriteRecordsAtFn = void (*)(CKXAuthorDoc&, Archive&, std::span<const std::int32_t>, bool);

    std::int32_t version;
    WriteRootFn writeRoot;
    ReadRootFn readRoot;
    /// By container slot; slot 0 (Root) is empty.
    std::array<WriteSectionFn, kSectionEndSlot> writers;
    std::array<ReadSectionFn, kSectionEndSlot> readers;
    /// By container slot, the same section writers fed with the store positions of the nodes of
    /// their kind, which the container gathers in one walk of the list instead of one walk per
    /// section; where a slot's entry is null the container calls the list writer. A layout made
    /// from another that replaces a list writer replaces (or clears) its entry here too.
    std::array<WriteRecordsAtFn, kSectionEndSlot> writersAt{};
};

/// The writers of the positions (ContainerLayout::writersAt) of each section, defined beside the
/// record bodies.
void WriteUnitRecordsAt310(CKXAuthorDoc&, Archive&, std::span<const std::int32_t>, bool);
void WriteQuestionRecordsAt310(CKXAuthorDoc&, Archive&, std::span<const std::int32_t>, bool);
void WriteCommentRecordsAt310(CKXAuthorDoc&, Archive&, std::span<const std::int32_t>, bool);
void WriteSentenceRecordsAt310(CKXAuthorDoc&, Archive&, std::span<const std::int32_t>, bool);
void WriteAnswerRecordsAt310(CKXAuthorDoc&, Archive&, std::span<const std::int32_t>, bool);
void WriteImageRecordsAt310(CKXAuthorDoc&, Archive&, std::span<const std::int32_t>, bool);
void WriteAnimationRecordsAt310(CKXAuthorDoc&, Archive&, std::span<const std::int32_t>, bool);
void WriteSoundRecordsAt310(CKXAuthorDoc&, Archive&, std::span<const std::int32_t>, bool);
void WriteHintRecordsAt310(CKXAuthorDoc&, Archive&, std::span<const std::int32_t>, bool);
void WriteLineRecordsAt310(CKXAuthorDoc&, Archive&, std::span<const std::int32_t>, bool);
void WriteHorizonRecordsAt310(CKXAuthorDoc&, Archive&, std::span<const std::int32_t>, bool);
void WriteHtmlRecordsAt310(CKXAuthorDoc&, Archive&, std::span<const std::int32_t>, bool);
void WriteLinkRecordsAt310(CKXAuthorDoc&, Archive&, std::span<const std::int32_t>, bool);
void WriteControlRecordsAt310(CKXAuthorDoc&, Archive&, std::span<const std::int32_t>, bool);
void WriteLinkRecordsAt253(CKXAuthorDoc&, Archive&, std::span<const std::int32_t>, bool);

/// The layout of version 310 (docfile_310.cpp) and of version 253 (docfile_253.cpp).
const ContainerLayout& Layout310();
const ContainerLayout& Layout253();

/// A whole file of list in layout: bParts alone a parts file, bParts with bForDB a database page
/// file, neither a document file.
void WriteDocumentInLayout(CKXAuthorDoc& doc, const ContainerLayout& layout, Archive& ar,
                           const ItemNodeList& list, bool bParts, bool bForDB);
/// Everything after the version, in layout; see CKXAuthorDoc::ReadDocument310.
void ReadDocumentInLayout(CKXAuthorDoc& doc, const ContainerLayout& layout, Archive& ar,
                          bool bParts, bool bMerge, int nQuestionId);

}  // namespace kx
