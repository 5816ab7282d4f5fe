// The material file that a save writes now, as the program's end sees it from another thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "docfile/recovery_kind.h"

namespace kx {

/// A save of a material file whose bytes are held: the file it replaces (CP932 path text), the
/// FileContentDigest of the bytes that file held when the save began (empty when not known), the
/// bytes, the temporary file that holds them all until the rename (empty while they are still
/// being written to it, or before the save made its own), and how the bytes store their paths.
struct SaveBytes {
    std::string targetText;
    std::string replacedDigest;
    std::shared_ptr<const std::string> bytes;
    std::filesystem::path temporary;
    /// The save's own bytes store their paths relative to the file they replace; the material as
    /// it stood when the save began (held before the save made its own) stores them whole.
    bool relativeToTarget = true;
    /// The document's ChangeCount when the bytes were made: a material changed since (while a
    /// question of the save stood) is newer than they are.
    std::uint64_t changes = 0;
    /// What the bytes are: the material's, or a parts file's.
    RecoveryKind kind = RecoveryKind::Material;
};

/// Marks a save of a material file while it lives (on the thread that saves). The material as it
/// stands is held before the author's folder is touched (Held), the save's own bytes replace it
/// once they are made (Made), and once every one is in the temporary file, AllWritten names it;
/// until the save ends (renamed or failed), Written() gives them to any thread, so that an end
/// which cannot wait for the save (a folder or a disk that takes long) keeps its bytes as a
/// recovery copy. A save marked inside another (the file write inside the save command) gives
/// the outer one's bytes back when it ends, unless it ended well (Saved). A parts file's save
/// (kind PartsFile) gives its bytes to no end, which keeps the material: they are only kept
/// before a write in place, as a copy of their own. Nothing here fails.
class SaveUnderWay {
public:
    SaveUnderWay(std::string targetText, std::string replacedDigest, RecoveryKind kind = RecoveryKind::Material);
    ~SaveUnderWay();
    SaveUnderWay(const SaveUnderWay&) = delete;
    SaveUnderWay& operator=(const SaveUnderWay&) = delete;

    /// bytes made of the material as it stood at its ChangeCount changes.
    void Held(std::shared_ptr<const std::string> bytes, std::uint64_t changes);
    void Made(std::shared_ptr<const std::string> bytes, std::uint64_t changes);
    void AllWritten(const std::filesystem::path& temporary);
    /// The save ended well: nothing is kept for it from now on, nor for a save it lies inside.
    void Saved();
    /// The save is likely to write its bytes into the author's file in place (the file is another
    /// account's): they begin to be kept whole elsewhere now, while the save writes its own file,
    /// as KeepBeforeWriteInPlace says.
    void MayWriteInPlace();
    /// The save is about to write its bytes into the author's file in place (another account's
    /// file, which keeps its name): a kill or a power cut from now until they are on the disk
    /// would leave the file part new and part old, so they are kept whole elsewhere first (begun
    /// now unless MayWriteInPlace began it), and waited for: true only when they were handed
    /// over and are on the disk; false when they are not (no bytes made, no keeping set up, the
    /// copy failed or was not there within the wait's bound), and the file must not be touched.
    /// A save asks it only where KeepsBeforeWriteInPlace().
    [[nodiscard]] bool WritesInPlace();

    /// How the program keeps a save's bytes before they are written into a file in place: begin
    /// hands them over (its recovery copy) without waiting; wait waits until those of the save
    /// given are on the disk (within a bound of its own), and answers whether they are; ended
    /// is called when a save whose bytes were handed over ends, however it ended. Nothing: they
    /// are not kept (a save then writes its own file whole to the disk before the write in place).
    static void KeepBeforeWriteInPlace(std::function<void(const SaveBytes&)> begin,
                                       std::function<bool(const SaveBytes&)> wait,
                                       std::function<void(const SaveBytes&)> ended = {});
    /// Whether the program keeps a save's bytes before a write in place (KeepBeforeWriteInPlace).
    [[nodiscard]] static bool KeepsBeforeWriteInPlace();

    /// The save whose bytes are held and which has not ended; nothing when none.
    [[nodiscard]] static std::optional<SaveBytes> Written();

private:
    void Hold(std::shared_ptr<const std::string> bytes, bool relativeToTarget, std::uint64_t changes);
    /// Whether Written() gives this save's bytes (a material's save).
    [[nodiscard]] bool Published() const { return m_save.kind == RecoveryKind::Material; }
    /// This save's bytes as they are held (no bytes yet: none).
    SaveBytes m_save;
    /// What Written() gave before this save began.
    std::optional<SaveBytes> m_before;
    /// The bytes handed over to be kept before a write in place.
    std::shared_ptr<const std::string> m_keptForInPlace;
};

}  // namespace kx
