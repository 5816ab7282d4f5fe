/*
 * Reads one document body from the archive in stored order. The item list comes first and advances
 * the record counters; comparing them with the copy taken before it tells how many records each
 * later section must supply. Roots and sections go through the layout's own function or, where
 * that is null, through the base layout's member function. The rollback object spans the whole
 * read, so Commit has to stay the last step, after everything that can throw.
 */
#include "versions/generation_body.h"

#include <utility>

#include "docfile/read_rollback.h"
#include "path/path_codec.h"

namespace kx {
namespace {

// The sign is tested before the cast, because -1 would otherwise turn into a count of 4294967295.
unsigned ReadCount(Archive& ar) {
    const std::int32_t count = ar.ReadInt32();
    if (count < 0) RefuseDamagedBody(ar, "negative count");
    return static_cast<unsigned>(count);
}

void ReadRoots(CKXAuthorDoc& doc, const GenerationLayout& layout, Archive& ar, unsigned count,
               bool bDrop) {
    if (layout.readRoot != nullptr) {
        layout.readRoot(doc, ar, count, bDrop);
    } else {
        (doc.*layout.base.readRoot)(ar, count, bDrop);
    }
}

void ReadSection(CKXAuthorDoc& doc, const GenerationLayout& layout, Archive& ar, int slot,
                 unsigned count) {
    if (layout.readers[slot] != nullptr) {
        layout.readers[slot](doc, ar, count);
    } else {
        (doc.*layout.base.readers[slot])(ar, count);
    }
}

/// Records beyond those of the nodes read belong to no node; the next new item of such a kind
/// must still get the index at the end of its store.
void KeepCountersAtStoreEnds(CKXAuthorDoc& doc) {
    for (int kind = 0; kind < ITEM_KIND_COUNT; ++kind) {
        if (kind == ITEM_KXAFILE) continue;  // its records are made by the items, never read
        const auto size = static_cast<std::int32_t>(doc.m_records.CountOfKind(kind));
        if (doc.m_nNextRecordIndex[kind] < size) doc.m_nNextRecordIndex[kind] = size;
    }
}

}  // namespace

void RefuseDamagedBody(const Archive& ar, const std::string& why) {
    throw ArchiveError(ArchiveError::Cause::BadFormat,
                       "bad format: " + PathText(ar.FilePath()) + " (" + why + ")");
}

void ReadGenerationBody(CKXAuthorDoc& doc, const GenerationLayout& layout, Archive& ar,
                        bool bParts, bool bMerge, int nQuestionId) {
    DocumentReadRollback rollback(doc);

    const std::array<std::int32_t, ITEM_KIND_COUNT> countersBefore = doc.m_nNextRecordIndex;
    const std::int32_t n = ar.ReadInt32();
    if (layout.readItemList != nullptr) {
        layout.readItemList(doc, ar, n);
    } else {
        doc.ReadItemList310(ar, n, bParts, bMerge, nQuestionId);
    }

    std::int32_t selectIndex = 0;
    if (!bParts) {
        selectIndex = ar.ReadInt32();
        const std::int32_t rootCount = ar.ReadInt32();
        if (rootCount < 1) RefuseDamagedBody(ar, "no material settings");
        ReadRoots(doc, layout, ar, bMerge ? 1u : static_cast<unsigned>(rootCount), bMerge);
    }
    for (int slot = kFirstSectionSlot; slot < kSectionEndSlot; ++slot) {
        const int kind = KIND_BY_CONTAINER_SLOT[slot];
        // Counts the nodes of this read alone: with 3 questions already open and one more in a
        // parts file, the counter goes from 3 to 4 and nodesRead is 1.
        const auto nodesRead =
            static_cast<unsigned>(doc.m_nNextRecordIndex[kind] - countersBefore[kind]);
        const unsigned count = slot < layout.storedSectionEnd ? ReadCount(ar) : nodesRead;
        // Surplus records are accepted, but with too few a node's record index would point past
        // the end of its store.
        if (count < nodesRead) RefuseDamagedBody(ar, "fewer records than items");
        ReadSection(doc, layout, ar, slot, count);
    }
    KeepCountersAtStoreEnds(doc);
    if (!bParts) {
        std::array<std::string, CKXAuthorDoc::MATERIAL_STRING_COUNT> strings =
            CKXAuthorDoc::DefaultMaterialStrings();
        // The strings are read with bMerge too, so that the archive still moves past them.
        for (std::size_t i = 0; i < layout.storedMaterialStrings; ++i) strings[i] = ar.ReadString();
        if (!bMerge) {
            doc.m_materialStrings = std::move(strings);
            // An index outside the items now in the document, such as 9 with 5 items, selects item
            // 0.
            const bool inList =
                selectIndex >= 0 && static_cast<std::size_t>(selectIndex) < doc.m_items.size();
            doc.m_nSelectIndex = inList ? selectIndex : 0;
        }
    }
    rollback.Commit();
}

}  // namespace kx
