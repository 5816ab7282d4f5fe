// Undoing a document read that did not finish.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"

namespace kx {

/// Notes how far the item tree, the parts list, the record stores and the record counters of a
/// document reach, and, unless Commit() was called, cuts them back to that on destruction and
/// restores the select index. A read that ends in an exception therefore leaves no node without
/// its record and no counter ahead of its store: the document is as it was before the read.
class DocumentReadRollback {
public:
    explicit DocumentReadRollback(CKXAuthorDoc& doc);
    ~DocumentReadRollback();
    DocumentReadRollback(const DocumentReadRollback&) = delete;
    DocumentReadRollback& operator=(const DocumentReadRollback&) = delete;

    /// The read succeeded: keep what it added.
    void Commit() noexcept { committed_ = true; }

private:
    CKXAuthorDoc& doc_;
    std::size_t items_;
    std::size_t partsItems_;
    std::array<std::size_t, ITEM_KIND_COUNT> storeSizes_{};
    std::array<std::int32_t, ITEM_KIND_COUNT> counters_{};
    std::int32_t selectIndex_;
    bool committed_ = false;
};

}  // namespace kx
