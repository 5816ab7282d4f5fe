// What the body readers of the generations from 205 on share: the order of a body (item list,
// current index and Root records, fourteen record sections, material strings) with the three
// modes, given the record readers in which a generation's layout differs from another's.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "archive/archive.h"
#include "docfile/container_layout.h"
#include "document/kx_author_doc.h"

namespace kx {

/// The record readers of one generation: those of a layout of the document file (base) for
/// every kind not named, and the generation's own for the kinds it names.
struct GenerationLayout {
    /// Reads count Root bodies, appending each unless bDrop.
    using ReadRootFn = void (*)(CKXAuthorDoc& doc, Archive& ar, unsigned count, bool bDrop);
    /// Reads count bodies of one kind and appends the records in file order.
    using ReadSectionFn = void (*)(CKXAuthorDoc& doc, Archive& ar, unsigned count);

    const ContainerLayout& base;
    /// Null: base's Root reader.
    ReadRootFn readRoot = nullptr;
    /// By container slot (slot 0, Root, unused); null: base's reader of that slot.
    std::array<ReadSectionFn, kSectionEndSlot> readers{};

    // What only the oldest versions, read in one operation, store otherwise.
    /// Reads the n item entries of a whole document; null: the entries of version 310.
    using ReadItemListFn = void (*)(CKXAuthorDoc& doc, Archive& ar, std::int32_t n);
    ReadItemListFn readItemList = nullptr;
    /// The sections from this container slot on are not stored: no count, no bodies. Their
    /// readers are called with the number of nodes of their kind read, and read nothing.
    int storedSectionEnd = kSectionEndSlot;
    /// The material strings stored (the first ones); the others get their defaults.
    std::size_t storedMaterialStrings = CKXAuthorDoc::MATERIAL_STRING_COUNT;
};

/// Reads a body after the version in the order every generation from 205 on shares:
/// - the item list (the entries of version 310 unless the layout reads its own), nodes to
///   m_partsItems when bParts;
/// - unless bParts, the current index and the Root records: with bMerge one Root record is read
///   and dropped whatever count is stored, and the index is dropped;
/// - the fourteen sections, each a count and that many records (those the layout stores);
/// - unless bParts, the six material strings (those the layout stores), dropped with bMerge.
/// A damaged body (an unknown item kind, a misplaced material entry, no Root record, a negative
/// count, fewer records than nodes of a kind) throws ArchiveError with the cause BadFormat;
/// whatever throws leaves the document as it was before the read.
void ReadGenerationBody(CKXAuthorDoc& doc, const GenerationLayout& layout, Archive& ar,
                        bool bParts, bool bMerge, int nQuestionId);

/// Throws ArchiveError BadFormat naming the file and why.
[[noreturn]] void RefuseDamagedBody(const Archive& ar, const std::string& why);

}  // namespace kx

/// Defines the load operation LoadVersionNNN (a whole document, all modes off) and the body
/// reader ReadDocumentNNN of a generation whose readers the GenerationLayout expression after
/// NNN gives.
#define KX_EARLIER_GENERATION(NNN, ...)                                                        \
    void ReadDocument##NNN(CKXAuthorDoc& doc, Archive& ar, bool bParts, bool bMerge,            \
                           int nQuestionId) {                                                  \
        static const GenerationLayout layout = __VA_ARGS__;                                    \
        ReadGenerationBody(doc, layout, ar, bParts, bMerge, nQuestionId);                      \
    }                                                                                          \
    void LoadVersion##NNN(CKXAuthorDoc& doc, Archive& ar) {                                    \
        ReadDocument##NNN(doc, ar, false, false, -1);                                          \
    }
