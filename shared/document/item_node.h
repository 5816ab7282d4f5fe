// One item of the teaching-material tree, the list that holds the tree in display order, and
// handles to the items of such a list.
#pragma once

#include <cstdint>
#include <iterator>
#include <list>

#include "document/fixed_text.h"

namespace kx {

/// The tree view's handle of an item (run time only; never saved).
using TreeItemHandle = void*;

/// One tree item. The tree is a flat list of these in display order; the depth of an item is
/// its Level, and RecordIndex addresses its record in the record store of its Kind.
struct ItemNode {
    std::int32_t Kind = 0;
    std::int32_t Level = 0;
    std::int32_t RecordIndex = 0;
    TreeItemHandle TreeItem = nullptr;
    std::int32_t Expanded = 0;
    std::int32_t NamedByUser = 0;
    FixedText<256> Name{};
    /// The question id of a question read from a database material page; -1 otherwise.
    std::int32_t DbQuestionId = -1;
    std::int32_t QuestionChanged = 0;

    friend bool operator==(const ItemNode&, const ItemNode&) = default;
};

/// The item tree, the parts list, undo snapshots and copy buffers.
using ItemNodeList = std::list<ItemNode>;

/// A handle to one node of an ItemNodeList, or to the list's end, or null (no node). It stays
/// valid while other nodes of its list are inserted, erased or moved. It knows its list, so
/// walks that run to the end of the list that holds a node work for any list.
class ItemPosition {
public:
    /// The null position.
    ItemPosition() = default;
    ItemPosition(ItemNodeList& list, ItemNodeList::iterator it) : list_(&list), it_(it) {}

    [[nodiscard]] static ItemPosition Begin(ItemNodeList& list) { return {list, list.begin()}; }
    [[nodiscard]] static ItemPosition End(ItemNodeList& list) { return {list, list.end()}; }
    /// The last node of the list; null for an empty list.
    [[nodiscard]] static ItemPosition Last(ItemNodeList& list) {
        return list.empty() ? ItemPosition() : ItemPosition(list, std::prev(list.end()));
    }

    [[nodiscard]] bool IsNull() const noexcept { return list_ == nullptr; }
    [[nodiscard]] bool IsEnd() const noexcept { return list_ != nullptr && it_ == list_->end(); }
    /// True for a position that designates a node (neither null nor the end).
    [[nodiscard]] bool IsNode() const noexcept { return list_ != nullptr && it_ != list_->end(); }

    [[nodiscard]] ItemNodeList* List() const noexcept { return list_; }
    [[nodiscard]] ItemNodeList::iterator Iterator() const noexcept { return it_; }

    /// The node; only for a position that IsNode().
    ItemNode& operator*() const { return *it_; }
    ItemNode* operator->() const { return &*it_; }

    /// The following position (the end after the last node); only for a node.
    [[nodiscard]] ItemPosition Next() const { return {*list_, std::next(it_)}; }
    /// The preceding node; null before the first node. The end gives the last node.
    [[nodiscard]] ItemPosition Prev() const {
        if (list_ == nullptr || it_ == list_->begin()) return {};
        return {*list_, std::prev(it_)};
    }

    friend bool operator==(const ItemPosition& a, const ItemPosition& b) {
        if (a.list_ != b.list_) return false;
        return a.list_ == nullptr || a.it_ == b.it_;
    }

private:
    ItemNodeList* list_ = nullptr;
    ItemNodeList::iterator it_{};
};

}  // namespace kx
