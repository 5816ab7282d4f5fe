#include "docfile/in_place_keeping.h"

#include <algorithm>
#include <utility>

#include "docfile/save_under_way.h"

namespace kx {

InPlaceKeeping::InPlaceKeeping(std::shared_ptr<RecoveryKeeper> materials, WaitUntil waitUntil,
                               std::chrono::milliseconds bound)
    : m_materials(std::move(materials)), m_partsFiles(std::make_shared<RecoveryKeeper>()),
      m_waitUntil(std::move(waitUntil)), m_bound(bound) {
    if (!m_waitUntil) {
        m_waitUntil = [](const std::function<bool()>& ready) {
            while (!ready()) {
            }
        };
    }
    SaveUnderWay::KeepBeforeWriteInPlace(
        [this](const SaveBytes& save) { KeeperOf(save).Keep(*save.bytes, OriginOfSave(save)); },
        [this](const SaveBytes& save) {
            RecoveryKeeper& keeper = KeeperOf(save);
            const auto bound = std::chrono::steady_clock::now() + m_bound;
            bool kept = false;
            m_waitUntil([&] {
                // A slice at a time, so that the windows paint; a copy that failed ends the wait
                // at once.
                bool failed = false;
                const auto slice = std::min(bound, std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
                kept = keeper.WaitWritten(slice, &failed).has_value();
                return kept || failed || std::chrono::steady_clock::now() >= bound;
            });
            return kept;
        },
        [this](const SaveBytes& save) {
            // The material's copy stays the material's, until it is saved or given up; a parts
            // file's was only for the write, which has ended (and was told when it failed).
            if (save.kind == RecoveryKind::PartsFile) m_partsFiles->Drop();
        });
}

InPlaceKeeping::~InPlaceKeeping() { SaveUnderWay::KeepBeforeWriteInPlace({}, {}, {}); }

}  // namespace kx
