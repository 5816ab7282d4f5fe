#include "docfile/recovery_copies.h"

#include <fcntl.h>
#include <stdlib.h>  // mkdtemp
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "archive/archive.h"
#include "archive/save_leftovers.h"
#include "document/doc_messages.h"
#include "document/kx_author_app.h"
#include "document/kx_author_doc.h"
#include "document/user_data_folder.h"
#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

/// The file in a copy's folder that says what the copy is of.
constexpr const char* ORIGIN_FILE = "origin";
constexpr std::string_view COPY_PREFIX = "copy-";

/// The copy's folder opened and locked; -1 when it is gone or another program holds it.
int LockFolder(const fs::path& folder, bool wait) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

/// The name of the material's file in the copy: the author's file's, else the untitled one's.
fs::path MaterialFileName(const RecoveryOrigin& origin) {
    const fs::path name = NativePath(origin.originalPath).filename();
    if (!name.empty()) return name;
    return NativePath(Cp932Literal(u8"無題.kxa"));
}

/// Writes the copy into a new folder of its own, the bytes given by write(archive).
template <class Write>
std::optional<fs::path> WriteCopy(const RecoveryOrigin& origin, Write write) {
    const fs::path folder = RecoveryCopiesFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string pattern = (folder / (std::string(COPY_PREFIX) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    const fs::path copy = pattern;
    // Locked while it is written: no other program lists it, nor removes it as a cut copy.
    const int fd = LockFolder(copy, true);
    try {
        Archive about = Archive::CreateForWriting(copy / ORIGIN_FILE);
        about.WriteString(origin.originalPath);
        about.WriteString(origin.name);
        about.WriteString(origin.pathsRelativeTo);
        about.WriteString(origin.originalDigest);
        about.Close();
        // The material last: a copy with its material file is whole.
        Archive material = Archive::CreateForWriting(copy / MaterialFileName(origin));
        write(material);
        material.Close();
    } catch (...) {
        fs::remove_all(copy, ec);
        if (fd >= 0) ::close(fd);
        return std::nullopt;
    }
    if (fd >= 0) ::close(fd);
    return copy;
}

/// What the copy in folder is, when it is whole.
std::optional<RecoveryCopy> ReadCopy(const fs::path& folder) {
    RecoveryCopy copy;
    copy.folder = folder;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path name = it->path().filename();
        std::error_code fileEc;
        if (name == ORIGIN_FILE || name.string().starts_with(".") || !it->is_regular_file(fileEc)) continue;
        if (it->file_size(fileEc) == 0 || fileEc) continue;
        copy.file = it->path();
    }
    // The material is written last: without it the copy was cut off while it was written.
    if (copy.file.empty()) return std::nullopt;
    try {
        Archive about = Archive::OpenForReading(folder / ORIGIN_FILE);
        copy.originalPath = about.ReadString();
        copy.name = about.ReadString();
        copy.pathsRelativeTo = about.ReadString();
        try {
            copy.originalDigest = about.ReadString();
        } catch (const ArchiveError&) {
            copy.originalDigest.clear();  // an origin written before it was kept: not known
        }
        // The author's file is a whole path ending in the material's own file name: anything
        // else is a damaged origin, which would send a save to another file.
        if (!copy.originalPath.empty() && (!IsAbsolutePathText(copy.originalPath) ||
                                           GetFileName(copy.originalPath, false) != PathText(copy.file.filename()))) {
            throw ArchiveError(ArchiveError::Cause::ReadFailed, "origin names another file");
        }
    } catch (...) {
        // An origin damaged or gone since names no file: the whole material is still the
        // author's work, offered as a material without a file, so that no save goes anywhere
        // unasked.
        copy.originalPath.clear();
        copy.name = PathText(copy.file.filename());
        copy.pathsRelativeTo.clear();
        copy.originalDigest.clear();
    }
    copy.written = fs::last_write_time(copy.file, ec);
    if (ec) return std::nullopt;
    return copy;
}

}  // namespace

fs::path RecoveryCopiesFolder() { return NativePath(UserDataFolder()) / "KXAuthor" / "Recovery"; }

std::string MaterialSnapshot(CKXAuthorDoc& doc) {
    // The media of the template the material began from stay where they are: a save places
    // them beside the author's file, a snapshot places nothing.
    std::string& templateFolder = doc.m_pApp->m_strMaterialTemplateFolder;
    const std::string kept = std::exchange(templateFolder, std::string());
    try {
        Archive ar = Archive::ToMemory();
        doc.SaveVersion310(ar);
        templateFolder = kept;
        return ar.MemoryBytes();
    } catch (...) {
        templateFolder = kept;
        throw;
    }
}

std::optional<fs::path> WriteRecoveryCopy(std::string_view bytes, const RecoveryOrigin& origin) {
    return WriteCopy(origin, [bytes](Archive& ar) { ar.WriteBytes(bytes.data(), bytes.size()); });
}

std::optional<fs::path> WriteRecoveryCopyOfFile(const fs::path& file, const RecoveryOrigin& origin) {
    return WriteCopy(origin, [&file](Archive& ar) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw ArchiveError(ArchiveError::Cause::OpenFailed, "cannot open " + file.string());
        std::array<char, 65536> block{};
        while (in) {
            in.read(block.data(), block.size());
            ar.WriteBytes(block.data(), static_cast<std::size_t>(in.gcount()));
        }
        if (in.bad()) throw ArchiveError(ArchiveError::Cause::ReadFailed, "cannot read " + file.string());
    });
}

std::vector<RecoveryCopy> ListRecoveryCopies() {
    std::vector<RecoveryCopy> copies;
    const fs::path folder = RecoveryCopiesFolder();
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code entryEc;
        if (!name.starts_with(COPY_PREFIX) || it->is_symlink(entryEc) || !it->is_directory(entryEc)) continue;
        const int fd = LockFolder(it->path(), false);
        if (fd < 0) continue;  // another program holds it
        if (std::optional<RecoveryCopy> copy = ReadCopy(it->path())) {
            copies.push_back(std::move(*copy));
        } else if (const auto made = fs::last_write_time(it->path(), entryEc);
                   !entryEc && now - made >= kSaveLeftoverAge) {
            fs::remove_all(it->path(), entryEc);  // a copy cut off while it was written
        }
        ::close(fd);
    }
    std::sort(copies.begin(), copies.end(),
              [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.written > b.written; });
    return copies;
}

std::optional<HeldRecoveryCopy> HeldRecoveryCopy::Take(const RecoveryCopy& copy) {
    const int fd = LockFolder(copy.folder, false);
    if (fd < 0) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(copy.file, ec)) {
        ::close(fd);  // removed by the program that held it before
        return std::nullopt;
    }
    return HeldRecoveryCopy(copy, fd);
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
    std::ifstream in(copy.file, std::ios::binary);
    std::ostringstream read;
    if (in) read << in.rdbuf();
    std::string bytes = std::move(read).str();
    if (!in || bytes.empty()) {
        return {.status = DocumentFileResult::Status::CannotOpen, .messageId = 0,
                .message = MSG_FILE_CANNOT_OPEN, .detail = copy.file.string()};
    }
    fs::path relativeTo;
    if (!copy.pathsRelativeTo.empty()) {
        std::error_code ec;
        relativeTo = fs::absolute(NativePath(copy.pathsRelativeTo), ec);
    }
    Archive ar = Archive::FromMemory(std::move(bytes), relativeTo);
    return ReadDocumentArchive(doc, ar);
}

}  // namespace kx
