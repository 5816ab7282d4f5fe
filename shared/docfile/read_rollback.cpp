/*
 * Takes a document back to the extent it had before a read, unless the read was committed. The
 * constructor notes sizes, counters and select index; the destructor drops what was added behind
 * those sizes and puts the numbers back. Only additions at the end are undone, so the read in
 * between must append and leave earlier elements alone.
 */
#include "docfile/read_rollback.h"

#include <utility>

namespace kx {
namespace {

template <std::size_t... Slot>
void NoteSizes(RecordStores& stores, std::array<std::size_t, ITEM_KIND_COUNT>& sizes,
               std::index_sequence<Slot...>) {
    ((sizes[Slot] = stores.AtSlot<Slot>().size()), ...);
}

// Only a store that grew is resized; resizing a shorter one would fill it with new records.
template <std::size_t... Slot>
void CutBack(RecordStores& stores, const std::array<std::size_t, ITEM_KIND_COUNT>& sizes,
             std::index_sequence<Slot...>) {
    ((stores.AtSlot<Slot>().size() > sizes[Slot] ? stores.AtSlot<Slot>().resize(sizes[Slot])
                                                 : void()),
     ...);
}

void CutBack(ItemNodeList& list, std::size_t size) {
    while (list.size() > size) list.pop_back();
}

}  // namespace

DocumentReadRollback::DocumentReadRollback(CKXAuthorDoc& doc)
    : doc_(doc),
      items_(doc.m_items.size()),
      partsItems_(doc.m_partsItems.size()),
      counters_(doc.m_nNextRecordIndex),
      selectIndex_(doc.m_nSelectIndex) {
    NoteSizes(doc.m_records, storeSizes_, std::make_index_sequence<ITEM_KIND_COUNT>{});
}

DocumentReadRollback::~DocumentReadRollback() {
    if (committed_) return;
    CutBack(doc_.m_items, items_);
    CutBack(doc_.m_partsItems, partsItems_);
    CutBack(doc_.m_records, storeSizes_, std::make_index_sequence<ITEM_KIND_COUNT>{});
    doc_.m_nNextRecordIndex = counters_;
    doc_.m_nSelectIndex = selectIndex_;
}

}  // namespace kx
