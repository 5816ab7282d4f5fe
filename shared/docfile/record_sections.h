// The walks that every record section of a document file shares: the writer goes through the
// written item list and stores the record of each node of its kind; the reader loads the number
// of bodies the file announces and appends each record to its store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "docfile/body_io.h"
#include "document/kx_author_doc.h"
#include "document/record_stores.h"

namespace kx {

/// The store position (ItemNode::RecordIndex) of every node of kind in list, in list order.
std::vector<std::int32_t> RecordPositionsOfKind(const ItemNodeList& list, int kind);

/// Stores the record at each of positions in R's store, in that order. A position outside the
/// store (which a consistent document never has) gets the zero record, so the section still
/// holds one body per node.
template <class R, class Body>
void WriteRecordSection(CKXAuthorDoc& doc, Archive& ar, std::span<const std::int32_t> positions,
                        bool forDatabase, Body body) {
    BodyWriter io(doc, ar, forDatabase);
    auto& store = doc.m_records.Of<R>();
    for (const std::int32_t position : positions) {
        if (position >= 0 && static_cast<std::size_t>(position) < store.size()) {
            body(io, store[static_cast<std::size_t>(position)]);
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

/// Defines the section writers and the reader of one kind from its body template NAME##Body:
/// the writer of the positions the container gathered (see ContainerLayout::writersAt) and the
/// writer of a list, which gathers them itself.
#define KX_RECORD_SECTIONS_310(NAME)                                                          \
    void Write##NAME##RecordsAt310(CKXAuthorDoc& doc, Archive& ar,                            \
                                   std::span<const std::int32_t> positions, bool bForDB) {    \
        WriteRecordSection<NAME##Record>(doc, ar, positions, bForDB, NAME##Body<BodyWriter>); \
    }                                                                                         \
    void CKXAuthorDoc::Write##NAME##Records310(Archive& ar, const ItemNodeList& list,         \
                                               bool bForDB) {                                 \
        Write##NAME##RecordsAt310(                                                            \
            *this, ar, RecordPositionsOfKind(list, RecordKind<NAME##Record>::kKind), bForDB); \
    }                                                                                         \
    void CKXAuthorDoc::Read##NAME##Records310(Archive& ar, unsigned count) {                  \
        ReadRecordSection<NAME##Record>(*this, ar, count, NAME##Body<BodyReader>);            \
    }
