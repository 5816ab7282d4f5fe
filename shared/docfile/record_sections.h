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

/// Loads count bodies and appends each record with append. An append that fails (memory
/// exhausted) throws std::bad_alloc, so the load ends instead of reading on out of step.
template <class R, class Body>
void ReadRecordSection(CKXAuthorDoc& doc, Archive& ar, unsigned count,
                       int (CKXAuthorDoc::*append)(R), Body body) {
    BodyReader io(ar);
    for (unsigned i = 0; i < count; ++i) {
        R record{};
        body(io, record);
        if ((doc.*append)(std::move(record)) != 0) throw std::bad_alloc();
    }
}

}  // namespace kx

/// Defines the section writer and reader of one kind from its body template NAME##Body.
#define KX_RECORD_SECTIONS_310(NAME)                                                         \
    void CKXAuthorDoc::Write##NAME##Records310(Archive& ar, const ItemNodeList& list,        \
                                               bool bForDB) {                                \
        WriteRecordSection<NAME##Record>(*this, ar, list, bForDB, NAME##Body<BodyWriter>);   \
    }                                                                                        \
    void CKXAuthorDoc::Read##NAME##Records310(Archive& ar, unsigned count) {                 \
        ReadRecordSection(*this, ar, count, &CKXAuthorDoc::Append##NAME##Record,             \
                          NAME##Body<BodyReader>);                                           \
    }
