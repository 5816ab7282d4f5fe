/*
 * Gives form pages typed access to a borrowed record by storing entry addresses, not contents. The
 * addresses are worked out once, when a binder is made, so the caller's blocks must outlive the
 * binders and stay where they are.
 */
#include "lom_data_binders.h"

namespace kx {

CParentData::CParentData(void* block, std::size_t entryCount, std::size_t entrySize) {
    auto* bytes = static_cast<unsigned char*>(block);
    m_entries.reserve(entryCount);
    // For relation entries of 21,280 bytes, entry 99 lies 2,106,720 bytes into the block.
    for (std::size_t i = 0; i < entryCount; ++i) m_entries.push_back(bytes + i * entrySize);
}

int CParentData::GetEntry(int index, void** entry) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_entries.size()) {
        *entry = nullptr;
        return 0;
    }
    *entry = m_entries[static_cast<std::size_t>(index)];
    return 1;
}

namespace {

template <typename Binder, typename Block>
std::unique_ptr<CParentData> Bind(Block* block) {
    // Without this check a missing block would give a binder whose entries are offsets from null.
    if (block == nullptr) return nullptr;
    return std::make_unique<Binder>(block);
}

}  // namespace

std::vector<std::unique_ptr<CParentData>> MakeLomBinders(const LomMetadata& record) {
    std::vector<std::unique_ptr<CParentData>> binders;
    binders.reserve(LOM_CATEGORY_COUNT);
    // Null binders are pushed too, so a category's position never shifts.
    binders.push_back(Bind<CGeneralData>(record.general));
    binders.push_back(Bind<CLifeCycleData>(record.lifeCycle));
    binders.push_back(Bind<CMetaMetadataData>(record.metaMetadata));
    binders.push_back(Bind<CTechnicalData>(record.technical));
    binders.push_back(Bind<CEducationalData>(record.educational));
    binders.push_back(Bind<CRightsData>(record.rights));
    binders.push_back(Bind<CRelationData>(record.relation));
    binders.push_back(Bind<CAnnotationData>(record.annotation));
    binders.push_back(Bind<CClassificationData>(record.classification));
    return binders;
}

}  // namespace kx
