// Recovery copies: a changed material that the program kept when it was ended before the author
// saved it (a log-out, a kill), in the user's data folder, never over the author's file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docfile/document_file.h"
#include "docfile/recovery_kind.h"

namespace kx {

class CKXAuthorDoc;

/// One recovery copy: a folder of its own (an exclusive name, so two programs' copies never
/// meet) holding the material's file and where the material came from.
struct RecoveryCopy {
    std::filesystem::path folder;
    /// The material's file in the folder, under a name of the copy's own: whatever the author's
    /// file is called ("origin", a name that begins with "."), only the origin tells it.
    std::filesystem::path file;
    /// The author's file the material belongs to (CP932 path text); empty for a material never
    /// saved, or one kept in the database.
    std::string originalPath;
    /// The material's name as the author knows it (CP932): its file name or database title.
    std::string name;
    /// The file the copy's stored paths are relative to (CP932 path text; empty: none).
    std::string pathsRelativeTo;
    /// As RecoveryOrigin's; empty for a copy that does not say.
    std::string originalDigest{};
    /// As RecoveryOrigin's; a material for a copy that does not say.
    RecoveryKind kind = RecoveryKind::Material;
    std::filesystem::file_time_type written;
    /// The copy lies on a file system that takes no locks (an NFS home without its lock service,
    /// some FUSE mounts): whether the program that wrote it still runs cannot be told.
    bool ownerNotKnown = false;
};

/// "KXAuthor/Recovery" in the user's data folder.
[[nodiscard]] std::filesystem::path RecoveryCopiesFolder();

/// What a recovery copy is of: the author's file (CP932 path text, empty when there is none),
/// the material's name, and the file its stored paths are relative to (empty: they are whole
/// paths, as a snapshot writes them; the target of a save for the save's own bytes), and the
/// FileContentDigest of the author's file as the material was read from it or last saved to it
/// (empty when not known): a save of the opened copy over a file that holds other bytes by then
/// asks first. kind: what the bytes are (a parts file's copy names the parts file as its
/// original, and its stored paths are relative to it).
struct RecoveryOrigin {
    std::string originalPath;
    std::string name;
    std::string pathsRelativeTo;
    std::string originalDigest{};
    RecoveryKind kind = RecoveryKind::Material;
    bool operator==(const RecoveryOrigin&) const = default;
};

/// The material as it stands, in the bytes of its document file with whole paths. Nothing is
/// written anywhere and the material does not change. Throws what the writer throws
/// (ArchiveError, bad_alloc).
[[nodiscard]] std::string MaterialSnapshot(CKXAuthorDoc& doc);

/// A recovery copy this program writes and holds: while it runs no other program lists the
/// copy; once it is gone, however it ends (a kill, a crash, a power cut), the copy is offered.
/// On a file system that takes no locks it is written unheld (its exclusive name keeps two
/// programs' copies apart), and listed with RecoveryCopy::ownerNotKnown.
/// Every write goes through the document file writer (a temporary file renamed into place, its
/// bytes on the disk), and the first one in a folder that gets the copy's name only once the
/// copy is whole: a write cut off anywhere leaves the copy before it, or none, never a part.
/// A folder's origin is written once, with its first material: a material of another origin is
/// written as a new copy, and the one before goes once it is whole; so is one whose folder
/// another program removed. No cut ever pairs one origin with another's material.
/// Any thread may use it (it reads no document), one at a time.
class OwnRecoveryCopy {
public:
    OwnRecoveryCopy() = default;
    /// Lets the copy go to whichever program lists it next; the copy stays.
    ~OwnRecoveryCopy();
    OwnRecoveryCopy(const OwnRecoveryCopy&) = delete;
    OwnRecoveryCopy& operator=(const OwnRecoveryCopy&) = delete;

    /// Writes the material bytes (a document file as MaterialSnapshot or a save gives them) as
    /// the copy. False when they could not be written; the copy before stays then, whole.
    bool Write(std::string_view bytes, const RecoveryOrigin& origin);
    /// Removes the copy (the material was saved or given up); the next Write makes a new one.
    void Remove();
    /// Lets the copy go as the destructor does; the next Write makes a new one.
    void LetGo();
    /// The copy's folder; empty while there is none.
    [[nodiscard]] const std::filesystem::path& Folder() const { return m_folder; }
    /// Why the last write failed: its system error (errno), 0 when none is known.
    [[nodiscard]] int LastError() const { return m_error; }

private:
    template <class Fill>
    bool WriteWith(const RecoveryOrigin& origin, Fill fill);
    /// Writes the material as a new copy in a folder of its own, named only once whole; the
    /// copy before goes then.
    template <class Fill>
    bool WriteNewCopy(const RecoveryOrigin& origin, Fill fill);
    std::filesystem::path m_folder;
    std::optional<RecoveryOrigin> m_origin;
    int m_fd = -1;
    int m_error = 0;
};

/// Writes a recovery copy of the material bytes (a document file as MaterialSnapshot or a save
/// gives them) as an OwnRecoveryCopy does, and lets it go. The copy's folder, or nothing when
/// it could not be written (then nothing of it is listed).
std::optional<std::filesystem::path> WriteRecoveryCopy(std::string_view bytes, const RecoveryOrigin& origin);

/// The recovery copies that are whole and that no running program holds (one that opened it,
/// or one writing or keeping it), the newest first; on a file system that takes no locks every
/// whole copy, with RecoveryCopy::ownerNotKnown. Copies cut off while they were written, and
/// so holding no material, are removed once old; one holding a file that could not be read stays.
[[nodiscard]] std::vector<RecoveryCopy> ListRecoveryCopies();

/// A recovery copy this program holds (opened or being decided about): no other program lists
/// it meanwhile. Released when it goes; Remove() deletes the copy.
class HeldRecoveryCopy {
public:
    /// Takes copy; nothing when another program holds it or it is gone. On a file system that
    /// takes no locks it is taken without a lock.
    [[nodiscard]] static std::optional<HeldRecoveryCopy> Take(const RecoveryCopy& copy);
    HeldRecoveryCopy(HeldRecoveryCopy&& other) noexcept;
    HeldRecoveryCopy& operator=(HeldRecoveryCopy&& other) noexcept;
    HeldRecoveryCopy(const HeldRecoveryCopy&) = delete;
    HeldRecoveryCopy& operator=(const HeldRecoveryCopy&) = delete;
    ~HeldRecoveryCopy();

    [[nodiscard]] const RecoveryCopy& Copy() const { return m_copy; }
    /// Deletes the copy (the material was saved, or the author gave it up) and releases it.
    void Remove();

private:
    HeldRecoveryCopy(RecoveryCopy copy, int fd) : m_copy(std::move(copy)), m_fd(fd) {}
    RecoveryCopy m_copy;
    int m_fd = -1;
};

/// Opens a recovery copy as the open step opens a file (a copy that cannot be read is told and
/// leaves a new empty material); the material is then modified and bears the author's file's
/// path (not added to the recent files) or, without one, the material's name as its title, so
/// that a save goes where the author's material belongs.
bool OpenRecoveryCopy(CKXAuthorDoc& doc, const RecoveryCopy& copy);

/// Reads the material of copy into doc, its stored paths taken relative to the author's file
/// (as the author's file would give them). The result of the read, as ReadDocumentFile's.
DocumentFileResult ReadRecoveryCopy(CKXAuthorDoc& doc, const RecoveryCopy& copy);

}  // namespace kx
