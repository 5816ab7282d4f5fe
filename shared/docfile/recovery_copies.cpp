#include "docfile/recovery_copies.h"

#include <fcntl.h>  // AT_FDCWD
#include <stdio.h>  // renameat2
#include <stdlib.h>  // mkdtemp
#include <sys/file.h>  // flock
#include <sys/stat.h>  // mkdir
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <exception>
#include <system_error>
#include <utility>

#include "archive/archive.h"
#include "archive/save_leftovers.h"
#include "constants/kx_constants.h"
#include "docfile/document_file_header.h"
#include "document/doc_messages.h"
#include "document/kx_author_app.h"
#include "document/kx_author_doc.h"
#include "document/user_data_folder.h"
#include "path/owner_lock.h"
#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

/// The file in a copy's folder that says what the copy is of.
constexpr const char* ORIGIN_FILE = "origin";
/// The material's file in a copy's folder.
constexpr const char* MATERIAL_FILE = "material.kxa";
/// A copy's folder is listed under this prefix; while its first write is made, under PART_PREFIX.
constexpr std::string_view COPY_PREFIX = "copy-";
constexpr std::string_view PART_PREFIX = "part-";

/// Whether name is the temporary file of a write of other, which a write cut off leaves beside
/// it: IsSaveTemporaryOf, or ".<other>.XXXXXX" as the program's earlier versions named it (in a
/// copy's folder, which holds nothing of the author's).
bool IsWriteTemporaryOf(const std::string& name, const std::string& other) {
    return IsSaveTemporaryOf(name, other) || (name.size() == other.size() + 8 && name.starts_with('.') &&
                                              name.compare(1, other.size(), other) == 0 && name[other.size() + 1] == '.');
}

/// The files of a copy's folder that may hold its material: regular files with bytes, other
/// than the origin and the temporary files of cut writes.
std::vector<fs::path> MaterialCandidates(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryEc;
        if (it->path().filename() == ORIGIN_FILE || it->is_symlink(entryEc) || !it->is_regular_file(entryEc) ||
            it->file_size(entryEc) == 0 || entryEc) {
            continue;
        }
        files.push_back(it->path());
    }
    std::vector<fs::path> candidates;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        const bool temporary =
            IsWriteTemporaryOf(name, MATERIAL_FILE) || std::any_of(files.begin(), files.end(), [&](const fs::path& other) {
                return IsWriteTemporaryOf(name, other.filename().string());
            });
        if (!temporary) candidates.push_back(file);
    }
    return candidates;
}

/// The author's file name in a copy written before copies named their material file as their
/// own: the material then had the author's file's name, or the untitled one's.
fs::path OlderMaterialFileName(const std::string& originalPath) {
    const fs::path name = NativePath(originalPath).filename();
    if (!name.empty()) return name;
    return NativePath(Cp932Literal(u8"無題.kxa"));
}

/// Whether file begins as a file of kind does (a document file, a parts file): whatever else a
/// copy's folder holds is never offered.
bool HoldsWhatItIs(const fs::path& file, RecoveryKind kind) {
    try {
        Archive ar = Archive::OpenForReading(file);
        DocumentFileHeader header;
        if (!ReadDocumentFileHeader(ar, header)) return false;
        return kind == RecoveryKind::PartsFile ? CKXAuthorDoc::IsPartsSignature(header.Signature)
                                               : header.Signature == DOCUMENT_SIGNATURE;
    } catch (const ArchiveError&) {
        return false;
    }
}

/// How an origin stores its kind; an origin written before kinds were kept has none, and is a
/// material's.
constexpr std::string_view KIND_MATERIAL = "material";
constexpr std::string_view KIND_PARTS_FILE = "parts";

/// Writes the origin of a copy into folder.
void WriteOrigin(const fs::path& folder, const RecoveryOrigin& origin) {
    Archive about = Archive::CreateForWriting(folder / ORIGIN_FILE);
    about.WriteString(origin.originalPath);
    about.WriteString(origin.name);
    about.WriteString(origin.pathsRelativeTo);
    about.WriteString(origin.originalDigest);
    about.WriteString(origin.kind == RecoveryKind::PartsFile ? KIND_PARTS_FILE : KIND_MATERIAL);
    about.Close();
}

/// What the copy in folder is, when it is whole.
std::optional<RecoveryCopy> ReadCopy(const fs::path& folder) {
    RecoveryCopy copy;
    copy.folder = folder;
    bool originRead = false;
    try {
        Archive about = Archive::OpenForReading(folder / ORIGIN_FILE);
        copy.originalPath = about.ReadString();
        copy.name = about.ReadString();
        copy.pathsRelativeTo = about.ReadString();
        std::string kind(KIND_MATERIAL);
        try {
            copy.originalDigest = about.ReadString();
            kind = about.ReadString();
        } catch (const ArchiveError&) {
            // An origin written before these were kept: the digest is not known, the copy a material's.
        }
        // A kind this program does not know is left for the program that wrote it.
        if (kind != KIND_MATERIAL && kind != KIND_PARTS_FILE) return std::nullopt;
        copy.kind = kind == KIND_PARTS_FILE ? RecoveryKind::PartsFile : RecoveryKind::Material;
        originRead = true;
        // The author's file is a whole path: anything else is a damaged origin, which would
        // send a save to a file nobody named.
        if (!copy.originalPath.empty() && !IsAbsolutePathText(copy.originalPath)) {
            throw ArchiveError(ArchiveError::Cause::ReadFailed, "origin names no whole path");
        }
    } catch (...) {
        // An origin damaged or gone since names no file: the whole material is still the
        // author's work, offered as a material without a file, so that no save goes anywhere
        // unasked.
        copy.originalPath.clear();
        if (!originRead) copy.name = Cp932Literal(u8"無題.kxa");
        copy.pathsRelativeTo.clear();
        copy.originalDigest.clear();
        // A parts file's bytes without the file they are for are no use: what is left is
        // offered only as a material.
        copy.kind = RecoveryKind::Material;
    }
    copy.file = folder / MATERIAL_FILE;
    std::error_code ec;
    if (!fs::is_regular_file(copy.file, ec) && originRead) {
        copy.file = folder / OlderMaterialFileName(copy.originalPath);
    }
    if (!fs::is_regular_file(copy.file, ec)) {
        // A copy of an older program whose origin is damaged or names another file: the one
        // file beside the origin is its material, offered without a file.
        const std::vector<fs::path> candidates = MaterialCandidates(folder);
        if (candidates.size() != 1) return std::nullopt;
        copy.file = candidates.front();
        copy.originalPath.clear();
        copy.pathsRelativeTo.clear();
        copy.originalDigest.clear();
        copy.kind = RecoveryKind::Material;
    }
    // The material is written last: without it the copy was cut off while it was written.
    if (fs::is_symlink(copy.file, ec) || !fs::is_regular_file(copy.file, ec) || fs::file_size(copy.file, ec) == 0 ||
        ec) {
        return std::nullopt;
    }
    copy.written = fs::last_write_time(copy.file, ec);
    if (ec || !HoldsWhatItIs(copy.file, copy.kind)) return std::nullopt;
    return copy;
}

/// Gives the folder made as part-XXXXXX its listed name copy-XXXXXX, never over another.
std::optional<fs::path> NameAsCopy(const fs::path& part) {
    const std::string name = part.filename().string();
    const fs::path copy = part.parent_path() / (std::string(COPY_PREFIX) + name.substr(PART_PREFIX.size()));
    if (::renameat2(AT_FDCWD, part.c_str(), AT_FDCWD, copy.c_str(), RENAME_NOREPLACE) == 0) return copy;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return std::nullopt;
    // A home whose file system has no no-replace rename (NFS, some FUSE mounts): the name is
    // taken by making it, an empty folder that the plain rename then replaces.
    if (::mkdir(copy.c_str(), 0700) != 0) return std::nullopt;
    if (::rename(part.c_str(), copy.c_str()) != 0) {
        ::rmdir(copy.c_str());
        return std::nullopt;
    }
    return copy;
}

/// Locks a folder this program has just made for itself: another program that looks at it
/// (to tell whether its owner still runs) holds the lock for a moment only, so the lock waits
/// for it rather than leave the folder unheld. On a file system that takes no locks the folder
/// stays unheld: its exclusive name is this program's alone all the same. The descriptor, or -1
/// (errno set).
int HoldNewFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    while (::flock(fd, LOCK_EX) != 0) {
        if (FileSystemTakesNoLocks(errno)) return fd;
        if (errno != EINTR) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
    }
    return fd;
}

/// The system error of a failed write: the archive's, else errno's.
int WriteError(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ArchiveError& error) {
        return error.systemError();
    } catch (const std::filesystem::filesystem_error& error) {
        return error.code().value();
    } catch (...) {
        return 0;
    }
}

}  // namespace

fs::path RecoveryCopiesFolder() { return NativePath(UserDataFolder()) / "KXAuthor" / "Recovery"; }

std::string MaterialSnapshot(CKXAuthorDoc& doc) {
    // The media of the template the material began from stay where they are: a save places
    // them beside the author's file, a snapshot places nothing.
    std::string& templateFolder = doc.m_pApp->m_strMaterialTemplateFolder;
    const std::string kept = std::exchange(templateFolder, std::string());
    try {
        // Taken on the user-interface thread: room for all its bytes at once.
        Archive ar = Archive::ToMemory({}, MaterialBytesRoom(doc));
        doc.SaveVersion310(ar);
        NoteMaterialBytes(ar.MemoryBytes().size());
        templateFolder = kept;
        return ar.TakeMemoryBytes();
    } catch (...) {
        templateFolder = kept;
        throw;
    }
}

OwnRecoveryCopy::~OwnRecoveryCopy() { LetGo(); }

void OwnRecoveryCopy::LetGo() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_folder.clear();
    m_origin.reset();
}

template <class Fill>
bool OwnRecoveryCopy::WriteNewCopy(const RecoveryOrigin& origin, Fill fill) {
    const fs::path folder = RecoveryCopiesFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string pattern = (folder / (std::string(PART_PREFIX) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        m_error = ec ? ec.value() : errno;
        return false;
    }
    const fs::path part = pattern;
    // Held from its making on: no other program lists it, nor removes it as a cut copy.
    const int held = HoldNewFolder(part);
    if (held < 0) {
        m_error = errno;
        fs::remove_all(part, ec);
        return false;
    }
    std::optional<fs::path> copy;
    try {
        WriteOrigin(part, origin);
        Archive material = Archive::CreateForWriting(part / MATERIAL_FILE);
        fill(material);
        material.Close();
        copy = NameAsCopy(part);
        if (!copy) m_error = errno;
    } catch (...) {
        m_error = WriteError(std::current_exception());
        copy.reset();
    }
    if (!copy) {
        fs::remove_all(part, ec);
        ::close(held);
        return false;
    }
    // The copy before it, of another origin, goes only now that this one is whole: a cut
    // anywhere leaves one copy or the other, each with its own material.
    Remove();
    m_fd = held;
    m_folder = *copy;
    m_origin = origin;
    return true;
}

template <class Fill>
bool OwnRecoveryCopy::WriteWith(const RecoveryOrigin& origin, Fill fill) {
    m_error = 0;
    // A copy's origin is written once, before the copy is named: a material of another origin (a
    // save as, then a change; the bytes of a save at the end) makes a copy of its own.
    if (m_folder.empty() || m_origin != origin) return WriteNewCopy(origin, fill);
    try {
        Archive material = Archive::CreateForWriting(m_folder / MATERIAL_FILE);
        fill(material);
        material.Close();
        return true;
    } catch (...) {
        m_error = WriteError(std::current_exception());
    }
    // The folder went (another program's author discarded the copy, on a home that takes no
    // locks): the material is kept in a new one.
    std::error_code ec;
    if (fs::symlink_status(m_folder, ec).type() != fs::file_type::not_found) return false;
    LetGo();
    m_error = 0;
    return WriteNewCopy(origin, fill);
}

bool OwnRecoveryCopy::Write(std::string_view bytes, const RecoveryOrigin& origin) {
    return WriteWith(origin, [bytes](Archive& ar) { ar.WriteBytes(bytes.data(), bytes.size()); });
}

void OwnRecoveryCopy::Remove() {
    if (m_folder.empty()) return;
    std::error_code ec;
    // The material first: what is left without it is never offered, and is removed once old.
    fs::remove(m_folder / MATERIAL_FILE, ec);
    fs::remove_all(m_folder, ec);
    LetGo();
}

std::optional<fs::path> WriteRecoveryCopy(std::string_view bytes, const RecoveryOrigin& origin) {
    OwnRecoveryCopy copy;
    if (!copy.Write(bytes, origin)) return std::nullopt;
    return copy.Folder();
}

std::vector<RecoveryCopy> ListRecoveryCopies() {
    std::vector<RecoveryCopy> copies;
    const fs::path folder = RecoveryCopiesFolder();
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code entryEc;
        const bool part = name.starts_with(PART_PREFIX);
        if (!(part || name.starts_with(COPY_PREFIX)) || it->is_symlink(entryEc) || !it->is_directory(entryEc)) continue;
        const OwnerLock gone(it->path());
        // Another program holds it; where no program can hold it, it is offered with a word.
        if (!gone.Taken() && !gone.NoLocks()) continue;
        std::optional<RecoveryCopy> copy = part ? std::nullopt : ReadCopy(it->path());
        if (copy) {
            copy->ownerNotKnown = !gone.Taken();
            copies.push_back(std::move(*copy));
            continue;
        }
        // A copy cut off while it was first written, or one whose removal was cut off, goes once
        // its program is known to be gone; one that holds what may be a material but could not be
        // read stays. A folder of a first write that holds anything was held by its program before
        // it wrote there: it goes at once (it is never offered, and may hold a change the author
        // gave up). One with nothing in it may be another program's that has just made it and
        // not yet taken hold of it: it goes once old.
        if (!gone.Taken() || (!part && !MaterialCandidates(it->path()).empty())) continue;
        const bool written = part && !fs::is_empty(it->path(), entryEc) && !entryEc;
        if (const auto made = fs::last_write_time(it->path(), entryEc);
            written || (!entryEc && now - made >= kSaveLeftoverAge)) {
            fs::remove_all(it->path(), entryEc);
        }
    }
    std::sort(copies.begin(), copies.end(),
              [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.written > b.written; });
    return copies;
}

std::optional<HeldRecoveryCopy> HeldRecoveryCopy::Take(const RecoveryCopy& copy) {
    OwnerLock lock(copy.folder);
    if (!lock.Taken() && !lock.NoLocks()) return std::nullopt;
    std::error_code ec;
    // Removed by the program that held it before.
    if (!fs::is_regular_file(copy.file, ec)) return std::nullopt;
    return HeldRecoveryCopy(copy, lock.Release());
}

HeldRecoveryCopy::HeldRecoveryCopy(HeldRecoveryCopy&& other) noexcept
    : m_copy(std::move(other.m_copy)), m_fd(std::exchange(other.m_fd, -1)) {}

HeldRecoveryCopy& HeldRecoveryCopy::operator=(HeldRecoveryCopy&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_copy = std::move(other.m_copy);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

HeldRecoveryCopy::~HeldRecoveryCopy() {
    if (m_fd >= 0) ::close(m_fd);
}

void HeldRecoveryCopy::Remove() {
    std::error_code ec;
    // The material first: what is left without it is never offered, and is removed once old.
    fs::remove(m_copy.file, ec);
    fs::remove_all(m_copy.folder, ec);
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

DocumentFileResult ReadRecoveryCopy(CKXAuthorDoc& doc, const RecoveryCopy& copy) {
    fs::path relativeTo;
    if (!copy.pathsRelativeTo.empty()) {
        std::error_code ec;
        relativeTo = fs::absolute(NativePath(copy.pathsRelativeTo), ec);
    }
    // Read as the archive reads a file, a block at a time: never the whole file at once.
    std::optional<Archive> ar;
    try {
        ar.emplace(Archive::OpenForReading(copy.file, relativeTo));
    } catch (const ArchiveError&) {
        ar.reset();
    }
    std::error_code ec;
    if (!ar || fs::file_size(copy.file, ec) == 0 || ec) {
        return {.status = DocumentFileResult::Status::CannotOpen, .messageId = 0,
                .message = MSG_FILE_CANNOT_OPEN, .detail = copy.file.string()};
    }
    return ReadDocumentArchive(doc, *ar);
}

}  // namespace kx
