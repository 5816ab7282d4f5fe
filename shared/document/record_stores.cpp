/*
 * Counts the records of an item kind through its container slot, and empties all the stores.
 */
#include "document/record_stores.h"

namespace kx {
namespace {

// std::get needs a compile-time slot, so the fold tries each in turn and stops at the match.
template <std::size_t... Slot>
std::size_t CountOfSlot(const RecordStoreTuple& stores, int slot, std::index_sequence<Slot...>) {
    std::size_t count = 0;
    (void)((static_cast<int>(Slot) == slot ? (count = std::get<Slot>(stores).size(), true) : false) || ...);
    return count;
}

}  // namespace

std::size_t RecordStores::CountOfKind(int kind) const {
    if (kind < 0 || kind >= ITEM_KIND_COUNT) return 0;
    return CountOfSlot(stores_, CONTAINER_SLOT_BY_KIND[kind],
                       std::make_index_sequence<ITEM_KIND_COUNT>{});
}

void RecordStores::Clear() {
    std::apply([](auto&... store) { (store.clear(), ...); }, stores_);
}

}  // namespace kx
