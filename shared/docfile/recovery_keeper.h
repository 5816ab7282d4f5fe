// The recovery copy of the changed material, kept current on a thread of its own while the
// program runs, so that whatever ends the program the next start offers the material as it
// stood shortly before.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "docfile/recovery_copies.h"
#include "docfile/save_under_way.h"

namespace kx {

/// Writes the material bytes it is handed as this program's own recovery copy (an
/// OwnRecoveryCopy), on a thread of its own: the thread that hands them (the user-interface
/// thread, which alone may read the document) never waits for the disk. Bytes handed while a
/// write is under way wait for it, and newer bytes take their place.
class RecoveryKeeper {
public:
    /// endWait: how long the end waits for a removal asked for (see the destructor).
    explicit RecoveryKeeper(std::chrono::milliseconds endWait = std::chrono::seconds(5));
    /// A removal asked for is done, after the write under way when there is one, within the
    /// keeper's end wait; a copy not removed by then (a home that does not answer) stays, and
    /// the next start offers it: a save of it over the author's file saved since asks first.
    /// A write under way with no removal asked after it is not waited for.
    ~RecoveryKeeper();
    RecoveryKeeper(const RecoveryKeeper&) = delete;
    RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;

    /// The material as it stands now, to be written as the copy; after a removal asked for and
    /// not done yet, as a new copy once that one is gone.
    void Keep(std::string bytes, RecoveryOrigin origin);
    /// The material was saved or given up: bytes not written yet are dropped and the copy goes,
    /// before anything handed later is written.
    void Drop();
    /// Waits until every byte handed is written, or until the moment given; the copy's folder
    /// when it holds the last bytes handed, else nothing. failed, where given, tells a write of
    /// the last bytes handed that failed (nothing more to wait for) from one not done by then.
    /// Any thread may wait.
    std::optional<std::filesystem::path> WaitWritten(std::chrono::steady_clock::time_point until,
                                                     bool* failed = nullptr);
    /// The copy's folder and origin when it holds the last bytes handed (nothing waits, nothing
    /// failed).
    struct Kept {
        std::filesystem::path folder;
        RecoveryOrigin origin;
        /// When the bytes the copy holds were written.
        std::chrono::system_clock::time_point written{};
    };
    [[nodiscard]] std::optional<Kept> Current() const;
    /// The copy as it was last written whole, also when later bytes are not in it (a write under
    /// way or failed); nothing when there is none (none written yet, removed, or asked to go).
    [[nodiscard]] std::optional<Kept> LastWritten() const;
    /// How many writes have ended well since the start.
    [[nodiscard]] unsigned long Writes() const;
    /// told is called once, on the keeper's thread, at the first write that fails (a home full,
    /// or that refuses the copy), with its system error (errno; 0 when not known), so that the
    /// author learns while there is time to save that the changes are not kept. An empty told
    /// calls nothing from then on.
    void SetOnFirstFailure(std::function<void(int error)> told);

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::chrono::milliseconds m_endWait;
};

/// What the bytes of a save are a recovery copy of: the file they are for, and the bytes that
/// file held when the save began (a save of the copy later asks when it holds others).
[[nodiscard]] RecoveryOrigin OriginOfSave(const SaveBytes& save);

/// Hands the bytes of a save to keeper as the recovery copy of the file they are for (which the
/// next start offers as that material, changed), and waits for the copy until the moment given:
/// its folder when it holds them, else nothing.
std::optional<std::filesystem::path> KeepSave(RecoveryKeeper& keeper, const SaveBytes& save,
                                              std::chrono::steady_clock::time_point until);

}  // namespace kx
