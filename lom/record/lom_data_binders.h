// The data binders through which the LOM form's pages reach the caller's LOM record: one per
// category, pointing into the caller's block without copying it.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "lom_metadata.h"

namespace kx {

/// The entries of one category block of a borrowed LOM record. The binder never copies,
/// changes or frees the block; an index outside the block gives no entry.
class CParentData {
public:
    virtual ~CParentData() = default;
    CParentData(const CParentData&) = delete;
    CParentData& operator=(const CParentData&) = delete;

    /// Stores the address of entry `index` in *entry: 1, or 0 (and null) outside the block.
    virtual int GetEntry(int index, void** entry);
    /// Changes nothing: the record is the caller's. 1.
    virtual int Commit() { return 1; }

    [[nodiscard]] int EntryCount() const { return static_cast<int>(m_entries.size()); }

    /// The entry shown first.
    int m_nCurrentEntry = 0;

protected:
    CParentData(void* block, std::size_t entryCount, std::size_t entrySize);

private:
    std::vector<unsigned char*> m_entries;
};

/// The binder of one category whose entries are of type Entry.
template <typename Entry, std::size_t Count>
class CLomCategoryData : public CParentData {
public:
    explicit CLomCategoryData(Entry* block) : CParentData(block, Count, sizeof(Entry)) {}

    /// Entry `index` typed, null outside the block.
    [[nodiscard]] Entry* EntryAt(int index) {
        void* entry = nullptr;
        GetEntry(index, &entry);
        return static_cast<Entry*>(entry);
    }
};

using CGeneralData = CLomCategoryData<LomGeneral, 1>;
using CLifeCycleData = CLomCategoryData<LomLifeCycle, 1>;
using CMetaMetadataData = CLomCategoryData<LomMetaMetadata, 1>;
using CTechnicalData = CLomCategoryData<LomTechnical, 1>;
using CEducationalData = CLomCategoryData<LomEducational, 1>;
using CRightsData = CLomCategoryData<LomRights, 1>;
using CRelationData = CLomCategoryData<LomRelation, 100>;
using CAnnotationData = CLomCategoryData<LomAnnotation, 30>;
using CClassificationData = CLomCategoryData<LomClassification, 40>;

/// The nine binders of a record, in LOM order; a null block gives a null binder.
[[nodiscard]] std::vector<std::unique_ptr<CParentData>> MakeLomBinders(const LomMetadata& record);

}  // namespace kx
