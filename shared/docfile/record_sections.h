// The walks that every record section of a document file shares: the writer goes through the
// written item list and stores the record of each node of its kind; the reader loads the number
// of bodies the file announces and appends each record to its store.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

#include "docfile/body_io.h"
#include "document/kx_author_doc.h"
#include "document/record_stores.h"

namespace kx {

/// Stores, for every node of R's kind in list order, the record at the node's index in R's
/// store. A node whose index lies outside the store (which a consistent document never has)
/// gets the zero record, so the section still holds one body per node.
template <class R, class Body>
void WriteRecordSection(CKXAuthorDoc& doc, Archive& ar, const ItemNodeList& list,
                        bool forDatabase, Body body) {
    BodyWriter io(doc, ar, forDatabase);
    for (const ItemNode& node : list) {
        if (node.Kind != RecordKind<R>::kKind) continue;
        auto& store = doc.m_records.Of<R>();
        if (node.RecordIndex >= 0 && static_cast<std::size_t>(node.RecordIndex) < store.size()) {
            body(io, store[static_cast<std::size_t>(node.RecordIndex)]);
        } else {
            R zero{};
            body(io, zero);
        }
    }
}

/// Loads count bodies, each into a new record at the end of R's store: the same as appending
/// the record read, without moving a large record (an Answer holds some 700 texts) twice. A
/// store that cannot grow throws std::bad_alloc, so the load ends instead of reading on out of
/// step; a body that fails half-way leaves its record to the reader's rollback.
template <class R, class Body>
void ReadRecordSection(CKXAuthorDoc& doc, Archive& ar, unsigned count, Body body) {
    BodyReader io(ar);
    auto& store = doc.m_records.Of<R>();
    for (unsigned i = 0; i < count; ++i) body(io, store.emplace_back());
}

}  // namespace kx

/// Defines the section writer and reader of one kind from its body template NAME##Body.
#define KX_RECORD_SECTIONS_310(NAME)                                                         \
    void CKXAuthorDoc::Write##NAME##Records310(Archive& ar, const ItemNodeList& list,        \
                                               bool bForDB) {                                \
        WriteRecordSection<NAME##Record>(*this, ar, list, bForDB, NAME##Body<BodyWriter>);   \
    }                                                                                        \
    void CKXAuthorDoc::Read##NAME##Records310(Archive& ar, unsigned count) {                 \
        ReadRecordSection<NAME##Record>(*this, ar, count, NAME##Body<BodyReader>);           \
    }
