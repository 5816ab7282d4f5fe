// The version 310 container: the header, the item list, the Root records, the fourteen record
// sections in container slot order and the material strings, for the document file, the parts
// file and the database page file.
#include <array>
#include <new>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "docfile/container_layout.h"
#include "docfile/read_rollback.h"
#include "docfile/record_sections.h"
#include "document/kx_author_doc.h"
#include "document/record_stores.h"
#include "path/path_codec.h"

namespace kx {
namespace {

constexpr ContainerLayout kLayout310 = {
    DOC_VERSION_CURRENT,
    &CKXAuthorDoc::WriteRootRecords310,
    &CKXAuthorDoc::ReadRootRecords310,
    {nullptr, &CKXAuthorDoc::WriteUnitRecords310, &CKXAuthorDoc::WriteQuestionRecords310,
     &CKXAuthorDoc::WriteCommentRecords310, &CKXAuthorDoc::WriteSentenceRecords310,
     &CKXAuthorDoc::WriteAnswerRecords310, &CKXAuthorDoc::WriteImageRecords310,
     &CKXAuthorDoc::WriteAnimationRecords310, &CKXAuthorDoc::WriteSoundRecords310,
     &CKXAuthorDoc::WriteHintRecords310, &CKXAuthorDoc::WriteLineRecords310,
     &CKXAuthorDoc::WriteHorizonRecords310, &CKXAuthorDoc::WriteHtmlRecords310,
     &CKXAuthorDoc::WriteLinkRecords310, &CKXAuthorDoc::WriteControlRecords310},
    {nullptr, &CKXAuthorDoc::ReadUnitRecords310, &CKXAuthorDoc::ReadQuestionRecords310,
     &CKXAuthorDoc::ReadCommentRecords310, &CKXAuthorDoc::ReadSentenceRecords310,
     &CKXAuthorDoc::ReadAnswerRecords310, &CKXAuthorDoc::ReadImageRecords310,
     &CKXAuthorDoc::ReadAnimationRecords310, &CKXAuthorDoc::ReadSoundRecords310,
     &CKXAuthorDoc::ReadHintRecords310, &CKXAuthorDoc::ReadLineRecords310,
     &CKXAuthorDoc::ReadHorizonRecords310, &CKXAuthorDoc::ReadHtmlRecords310,
     &CKXAuthorDoc::ReadLinkRecords310, &CKXAuthorDoc::ReadControlRecords310},
    {nullptr, &WriteUnitRecordsAt310, &WriteQuestionRecordsAt310, &WriteCommentRecordsAt310,
     &WriteSentenceRecordsAt310, &WriteAnswerRecordsAt310, &WriteImageRecordsAt310,
     &WriteAnimationRecordsAt310, &WriteSoundRecordsAt310, &WriteHintRecordsAt310,
     &WriteLineRecordsAt310, &WriteHorizonRecordsAt310, &WriteHtmlRecordsAt310,
     &WriteLinkRecordsAt310, &WriteControlRecordsAt310},
};

[[noreturn]] void Refuse(const Archive& ar, const std::string& why) {
    throw ArchiveError(ArchiveError::Cause::BadFormat,
                       "bad format: " + PathText(ar.FilePath()) + " (" + why + ")");
}

/// A count of records or entries; a negative one cannot be.
unsigned ReadCount(Archive& ar) {
    const std::int32_t count = ar.ReadInt32();
    if (count < 0) Refuse(ar, "negative count");
    return static_cast<unsigned>(count);
}

/// Records beyond those of the nodes read belong to no node. The next new item of such a kind
/// must still get the index where its record will be appended: at the end of the store.
void KeepCountersAtStoreEnds(CKXAuthorDoc& doc) {
    for (int kind = 0; kind < ITEM_KIND_COUNT; ++kind) {
        if (kind == ITEM_KXAFILE) continue;  // its records are made by the items, never read
        const auto size = static_cast<std::int32_t>(doc.m_records.CountOfKind(kind));
        if (doc.m_nNextRecordIndex[kind] < size) doc.m_nNextRecordIndex[kind] = size;
    }
}

}  // namespace

// ---- Writing -----------------------------------------------------------------------------------

std::vector<std::int32_t> RecordPositionsOfKind(const ItemNodeList& list, int kind) {
    std::vector<std::int32_t> positions;
    for (const ItemNode& node : list) {
        if (node.Kind == kind) positions.push_back(node.RecordIndex);
    }
    return positions;
}

const ContainerLayout& Layout310() { return kLayout310; }

void CKXAuthorDoc::SaveVersion310(Archive& ar) { WriteDocument310(ar, m_items, false, false); }

void CKXAuthorDoc::WriteDocument310(Archive& ar, const ItemNodeList& list, bool bParts,
                                    bool bForDB) {
    WriteDocumentInLayout(*this, kLayout310, ar, list, bParts, bForDB);
}

void WriteDocumentInLayout(CKXAuthorDoc& doc, const ContainerLayout& layout, Archive& ar,
                           const ItemNodeList& list, bool bParts, bool bForDB) {
    const bool partsFile = bParts && !bForDB;
    const MaterialFileWriting writing(!bParts && !bForDB);
    // One walk checks the list and notes, per kind, where the records of its nodes are kept.
    std::array<std::vector<std::int32_t>, ITEM_KIND_COUNT> positions;
    for (const ItemNode& node : list) {
        if (node.Kind < 0 || node.Kind >= ITEM_KIND_COUNT) {
            throw ArchiveError(ArchiveError::Cause::WriteFailed, "item of unknown kind");
        }
        if (partsFile && node.Kind == ITEM_ROOT) {
            // A parts file carries no Root record, so its reader would refuse the entry.
            throw ArchiveError(ArchiveError::Cause::WriteFailed, "a parts file cannot hold the material");
        }
        positions[static_cast<std::size_t>(node.Kind)].push_back(node.RecordIndex);
    }

    ar.WriteString(partsFile ? PARTS_SIGNATURE : DOCUMENT_SIGNATURE);
    ar.WriteInt32(layout.version);
    ar.WriteInt32(static_cast<std::int32_t>(list.size()));
    int currentIndex = 0;
    std::array<std::int32_t, ITEM_KIND_COUNT> counts{};
    doc.WriteItemList310(ar, list, currentIndex, counts);  // the same in every layout
    if (!partsFile) {
        ar.WriteInt32(currentIndex);
        ar.WriteInt32(counts[ITEM_ROOT]);
        (doc.*layout.writeRoot)(ar, list, counts[ITEM_ROOT], bForDB);
    }
    for (int slot = kFirstSectionSlot; slot < kSectionEndSlot; ++slot) {
        const int kind = KIND_BY_CONTAINER_SLOT[slot];
        ar.WriteInt32(counts[kind]);
        if (layout.writersAt[slot] != nullptr) {
            layout.writersAt[slot](doc, ar, positions[static_cast<std::size_t>(kind)], bForDB);
        } else {
            (doc.*layout.writers[slot])(ar, list, bForDB);
        }
    }
    if (!partsFile) {
        for (const std::string& text : doc.m_materialStrings) ar.WriteString(text);
    }
}

void CKXAuthorDoc::WriteItemList310(Archive& ar, const ItemNodeList& list, int& currentIndex,
                                    std::array<std::int32_t, ITEM_KIND_COUNT>& counts) {
    const ItemNode* current = m_posCurrentItem.IsNode() ? &*m_posCurrentItem : nullptr;
    int p = 0;
    for (const ItemNode& node : list) {
        ar.WriteInt32(node.Kind);
        ar.WriteInt32(node.Level);
        ar.WriteInt32(counts[node.Kind]);  // the running index: the record's place in its section
        ar.WriteInt32(node.Expanded);
        ar.WriteInt32(node.NamedByUser);
        ar.WriteString(node.Name.str());
        if (&node == current) currentIndex = p;
        ++counts[node.Kind];
        ++p;
    }
}

// ---- Reading -----------------------------------------------------------------------------------

void CKXAuthorDoc::LoadVersion310(Archive& ar) { ReadDocument310(ar, false, false, -1); }

void CKXAuthorDoc::ReadDocument310(Archive& ar, bool bParts, bool bMerge, int nQuestionId) {
    ReadDocumentInLayout(*this, kLayout310, ar, bParts, bMerge, nQuestionId);
}

void ReadDocumentInLayout(CKXAuthorDoc& doc, const ContainerLayout& layout, Archive& ar,
                          bool bParts, bool bMerge, int nQuestionId) {
    DocumentReadRollback rollback(doc);

    const std::array<std::int32_t, ITEM_KIND_COUNT> countersBefore = doc.m_nNextRecordIndex;
    const std::int32_t n = ar.ReadInt32();
    doc.ReadItemList310(ar, n, bParts, bMerge, nQuestionId);  // the same in every layout

    std::int32_t selectIndex = 0;
    if (!bParts) {
        selectIndex = ar.ReadInt32();  // dropped when merging: the material keeps its own
        const std::int32_t rootCount = ar.ReadInt32();
        if (rootCount < 1) Refuse(ar, "no material settings");
        (doc.*layout.readRoot)(ar, bMerge ? 1u : static_cast<unsigned>(rootCount), bMerge);
    }
    for (int slot = kFirstSectionSlot; slot < kSectionEndSlot; ++slot) {
        const int kind = KIND_BY_CONTAINER_SLOT[slot];
        const unsigned count = ReadCount(ar);
        // Every node read needs its record; a section that falls short is damaged.
        if (count < static_cast<unsigned>(doc.m_nNextRecordIndex[kind] - countersBefore[kind])) {
            Refuse(ar, "fewer records than items");
        }
        (doc.*layout.readers[slot])(ar, count);
    }
    KeepCountersAtStoreEnds(doc);
    if (!bParts) {
        std::array<std::string, CKXAuthorDoc::MATERIAL_STRING_COUNT> strings;
        for (std::string& text : strings) text = ar.ReadString();
        if (!bMerge) {
            doc.m_materialStrings = std::move(strings);
            const bool inList =
                selectIndex >= 0 && static_cast<std::size_t>(selectIndex) < doc.m_items.size();
            doc.m_nSelectIndex = inList ? selectIndex : 0;
        }
    }
    rollback.Commit();
}

void CKXAuthorDoc::ReadItemList310(Archive& ar, int n, bool bParts, bool bMerge, int nQuestionId) {
    const bool fullLoad = !bParts && !bMerge;
    for (int i = 0; i < n; ++i) {
        ItemNode node;
        node.Kind = ar.ReadInt32();
        node.Level = ar.ReadInt32();
        (void)ar.ReadInt32();  // the running index: the counters below give the same number
        node.Expanded = ar.ReadInt32();
        node.NamedByUser = ar.ReadInt32();
        node.Name = ar.ReadString();

        if (node.Kind < 0 || node.Kind >= ITEM_KIND_COUNT) Refuse(ar, "unknown item kind");
        // The material's own entry comes first, once, at level 0, in a document or page file;
        // a parts file never holds it.
        const bool materialEntry = !bParts && i == 0;
        if (materialEntry != (node.Kind == ITEM_ROOT)) Refuse(ar, "misplaced material entry");
        if (materialEntry && fullLoad && node.Level != 0) Refuse(ar, "material entry not at the top");
        if (bMerge && i == 0) continue;  // the page's material entry: the open material keeps its own

        node.RecordIndex = m_nNextRecordIndex[node.Kind]++;
        node.DbQuestionId = node.Kind == ITEM_QUESTION ? nQuestionId : -1;
        node.QuestionChanged = 0;
        if (AppendItemNode(node, bParts) != 0) throw std::bad_alloc();
    }
    if (!bParts && n < 1) Refuse(ar, "no material entry");
}

}  // namespace kx
