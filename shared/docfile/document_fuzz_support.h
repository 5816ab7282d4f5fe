// What the document-reader fuzz targets share: a document on an application with settings in
// memory and a neutral host, the checks a read document must pass whatever the bytes were, and
// saving it to memory. A failed check stops the run with a trap, which the fuzzer reports.
#pragma once

#include <cstddef>
#include <string>

#include "archive/archive.h"
#include "document/kx_author_doc.h"
#include "document/recording_document_host.h"
#include "profile/memory_profile.h"

namespace kx::fuzzing {

inline void Require(bool condition) {
    if (!condition) __builtin_trap();
}

/// A document on an application with settings in memory and a neutral host.
struct Fixture {
    MemoryProfile profile;
    RecordingDocumentHost host;
    CKXAuthorApp app{profile, host};
    CKXAuthorDoc doc{app};

    /// Makes the document an open material of one Root, as parts and pages are read into.
    void MakeMaterial() {
        ItemNode root;
        root.Kind = ITEM_ROOT;
        root.RecordIndex = doc.m_nNextRecordIndex[ITEM_ROOT]++;
        Require(doc.AppendRootRecord(RootRecord{}) == 0 && doc.AppendItemNode(root, false) == 0);
    }
};

/// Every node refers to a record, and every counter but KxaFile's stands at its store's end.
inline void RequireConsistent(const CKXAuthorDoc& doc) {
    for (const ItemNodeList* list : {&doc.m_items, &doc.m_partsItems}) {
        for (const ItemNode& node : *list) {
            Require(node.Kind >= 0 && node.Kind < ITEM_KIND_COUNT);
            Require(node.RecordIndex >= 0 &&
                    static_cast<std::size_t>(node.RecordIndex) < doc.m_records.CountOfKind(node.Kind));
        }
    }
    for (int kind = 0; kind < ITEM_KXAFILE; ++kind) {
        Require(static_cast<std::size_t>(doc.m_nNextRecordIndex[kind]) == doc.m_records.CountOfKind(kind));
    }
}

/// The document in the current version, as bytes.
inline std::string Save(CKXAuthorDoc& doc) {
    Archive ar = Archive::ToMemory();
    doc.Serialize(ar);
    return ar.MemoryBytes();
}

}  // namespace kx::fuzzing
