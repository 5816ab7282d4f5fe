// The program's keeping of a save's bytes whole elsewhere before they are written into another
// account's file in place, for the material's save and the parts export alike.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "docfile/recovery_keeper.h"

namespace kx {

/// How long a save that writes into a file in place waits for the recovery copy of its bytes
/// (a home slower than that stops the save, the file untouched).
inline constexpr std::chrono::milliseconds kInPlaceCopyBound{5000};

/// While it lives, the bytes of every save that writes into a file in place are kept as a
/// recovery copy before the file's first byte is written over (SaveUnderWay::KeepBeforeWriteInPlace),
/// so that a kill or a power cut during that write leaves them whole for the next start to offer:
/// a material's through the material's own keeper (in place of its copy as it stood), a parts
/// file's through a keeper of its own, whose copy goes once the export ends. The copy is waited
/// for until it is on the disk, or its write failed, or bound passed: the save stops then with
/// the file untouched.
class InPlaceKeeping {
public:
    /// Waits until ready() answers true; ready waits a little itself each time it is asked.
    using WaitUntil = std::function<void(const std::function<bool()>& ready)>;
    /// waitUntil: how the program waits (painting its windows); none: on this thread alone.
    explicit InPlaceKeeping(std::shared_ptr<RecoveryKeeper> materials, WaitUntil waitUntil = {},
                            std::chrono::milliseconds bound = kInPlaceCopyBound);
    /// No save's bytes are kept from now on.
    ~InPlaceKeeping();
    InPlaceKeeping(const InPlaceKeeping&) = delete;
    InPlaceKeeping& operator=(const InPlaceKeeping&) = delete;

    [[nodiscard]] RecoveryKeeper& Materials() { return *m_materials; }
    [[nodiscard]] RecoveryKeeper& PartsFiles() { return *m_partsFiles; }

private:
    [[nodiscard]] RecoveryKeeper& KeeperOf(const SaveBytes& save) {
        return save.kind == RecoveryKind::PartsFile ? *m_partsFiles : *m_materials;
    }
    std::shared_ptr<RecoveryKeeper> m_materials;
    std::shared_ptr<RecoveryKeeper> m_partsFiles;
    WaitUntil m_waitUntil;
    std::chrono::milliseconds m_bound;
};

}  // namespace kx
