#include "archive/archive.h"

#include "archive/save_leftovers.h"
#include "path/drawn_letters.h"
#include "path/file_replace.h"
#include "path/file_rights.h"
#include "path/regular_file.h"
#include "text/cp932.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

namespace kx {
namespace {

/// The permission bits of a new file of the process's: 0666 less its umask, read from /proc
/// (which leaves the umask alone for the other threads), else by setting it back at once.
mode_t NewFileMode() {
    mode_t mask = 0;
    bool read = false;
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned int value = 0;
        while (!read && std::fgets(line, sizeof line, status) != nullptr) {
            read = std::sscanf(line, "Umask: %o", &value) == 1;
        }
        std::fclose(status);
        mask = static_cast<mode_t>(value);
    }
    if (!read) {
        mask = ::umask(077);
        ::umask(mask);
    }
    return 0666 & ~mask;
}

// Never reserve more than this ahead of the bytes actually read: a damaged length prefix must
// not make the reader allocate gigabytes.
constexpr std::size_t kReadChunk = 1024 * 1024;
/// The letters drawn in a save's temporary name (the X of SaveTemporaryPattern), and how many.
constexpr std::string_view kTemporaryLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTemporaryDrawn = 6;

std::string Describe(const std::filesystem::path& path) {
    return path.empty() ? std::string("(memory)") : path.string();
}

}  // namespace

Archive Archive::OpenForReading(const std::filesystem::path& path) {
    Archive ar;
    ar.path_ = path;
    // Only a regular file is read: a pipe or a device named like a document would block the
    // window or never end.
    errno = 0;
    ar.file_ = OpenRegularFileStream(path);
    if (!ar.file_) {
        const int err = errno;
        ar.Fail(ArchiveError::Cause::OpenFailed, err != 0 ? std::strerror(err) : "not a regular file", err);
    }
    std::setvbuf(ar.file_, nullptr, _IONBF, 0);  // the archive reads whole blocks itself
    return ar;
}

Archive Archive::OpenForReading(const std::filesystem::path& path, std::filesystem::path filePath) {
    Archive ar = OpenForReading(path);
    ar.path_ = std::move(filePath);
    return ar;
}

Archive Archive::FromMemory(std::string bytes, std::filesystem::path filePath) {
    Archive ar;
    ar.memory_ = true;
    ar.buffer_ = std::move(bytes);
    ar.path_ = std::move(filePath);
    ar.SetWindow(0, ar.buffer_.size());
    return ar;
}

Archive Archive::CreateForWriting(const std::filesystem::path& target, const std::optional<FileIdentity>& folder) {
    Archive ar;
    ar.storing_ = true;
    ar.path_ = target;
    std::filesystem::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    // The folder as the path reaches it now, held: everything after is done in it by name, so
    // that a folder on the way renamed and another one or a link put in its place is never
    // written into.
    ar.folderFd_ = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (ar.folderFd_ < 0) {
        const int err = errno;
        ar.Fail(ArchiveError::Cause::OpenFailed, std::strerror(err), err);
    }
    if (folder && FolderIdentityOfOpen(ar.folderFd_) != *folder) {
        ar.ReleaseFolder();
        ar.Fail(ArchiveError::Cause::FolderReplaced, "the folder is not the one the save was to write into");
    }
    ar.targetName_ = target.filename().string();
    // A name of the save's own, which no author's file bears (SaveTemporaryPattern), made anew
    // and never through a link.
    int suffixLength = 0;
    const std::string pattern = SaveTemporaryPattern(ar.targetName_, suffixLength);
    const std::size_t drawnAt = pattern.size() - static_cast<std::size_t>(suffixLength) - kTemporaryDrawn;
    // Made with mode (O_EXCL), its name in name; -1 with errno set when none could be.
    const auto makeNew = [&](mode_t mode, std::string& name) {
        int made = -1;
        errno = EEXIST;
        for (int attempt = 0; made < 0 && errno == EEXIST && attempt < 100; ++attempt) {
            name = pattern;
            name.replace(drawnAt, kTemporaryDrawn, DrawnLetters(kTemporaryDrawn, kTemporaryLetters));
            made = ::openat(ar.folderFd_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        }
        return made;
    };
    std::string name;
    const int fd = makeNew(0600, name);
    const int err = errno;
    if (fd >= 0) {
        ar.tempName_ = name;
        // The rights a new file of the author's takes there (the umask, the folder's default
        // ACL), read off an empty file made for it, which has no name where the file system
        // allows (none is left by an end meanwhile): the file written is the author's alone until
        // it is whole.
        int probe = ::openat(ar.folderFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        const bool named = probe < 0;
        if (named) probe = makeNew(0666, name);
        if (probe >= 0) {
            if (std::optional<FileRights> rights = FileRights::OfNewFile(probe)) {
                ar.newFileRights_ = std::make_shared<FileRights>(std::move(*rights));
            }
            if (named) (void)::unlinkat(ar.folderFd_, name.c_str(), 0);
            ::close(probe);
        }
    }
    if (fd < 0) {
        ar.ReleaseFolder();
        ar.Fail(ArchiveError::Cause::OpenFailed, std::strerror(err), err);
    }
    ar.tempPath_ = dir / ar.tempName_;
    // Held until the file is closed: the removal of cut saves' leftovers passes over a file
    // that a save, of this program or another, still writes.
    (void)::flock(fd, LOCK_EX | LOCK_NB);
    ar.StoreInto(fd);
    return ar;
}

Archive Archive::CreateInPlace(const std::filesystem::path& path) {
    Archive ar;
    ar.storing_ = true;
    ar.inPlace_ = true;
    ar.path_ = path;
    // A link planted at the path is never followed.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int err = errno;
        ar.Fail(ArchiveError::Cause::OpenFailed, std::strerror(err), err);
    }
    ar.tempPath_ = path;
    ar.StoreInto(fd);
    return ar;
}

void Archive::StoreInto(int fd) {
    file_ = fdopen(fd, "wb");
    if (!file_) {
        const int err = errno;
        ::close(fd);
        Discard();
        Fail(ArchiveError::Cause::OpenFailed, std::strerror(err), err);
    }
    std::setvbuf(file_, nullptr, _IONBF, 0);  // the archive writes whole blocks itself
    fileStoring_ = true;
    buffer_.resize(kFileBufferSize);
    SetWindow(0, kFileBufferSize);
}

Archive Archive::ToMemory(std::filesystem::path filePath, std::size_t expected) {
    Archive ar;
    ar.storing_ = true;
    ar.memory_ = true;
    ar.buffer_.reserve(expected);
    ar.path_ = std::move(filePath);
    return ar;
}

Archive::Archive(Archive&& other) noexcept { *this = std::move(other); }

Archive& Archive::operator=(Archive&& other) noexcept {
    if (this != &other) {
        Discard();
        // The window is kept as offsets: moving the string may move its bytes.
        const char* base = other.buffer_.data();
        const bool reading = other.get_ != nullptr;
        const bool writing = other.put_ != nullptr;
        const std::size_t from = reading ? other.get_ - base : writing ? other.put_ - base : 0;
        const std::size_t to = reading ? other.getEnd_ - base : writing ? other.putEnd_ - base : 0;
        storing_ = other.storing_;
        memory_ = other.memory_;
        fileStoring_ = std::exchange(other.fileStoring_, false);
        file_ = std::exchange(other.file_, nullptr);
        path_ = std::move(other.path_);
        tempPath_ = std::move(other.tempPath_);
        other.tempPath_.clear();
        inPlace_ = other.inPlace_;
        folderFd_ = std::exchange(other.folderFd_, -1);
        tempName_ = std::move(other.tempName_);
        other.tempName_.clear();
        targetName_ = std::move(other.targetName_);
        allWritten_ = std::move(other.allWritten_);
        writeInPlace_ = std::move(other.writeInPlace_);
        replaceOnly_ = std::exchange(other.replaceOnly_, std::nullopt);
        replaceDigest_ = std::exchange(other.replaceDigest_, std::string());
        ownerWrite_ = std::exchange(other.ownerWrite_, false);
        newFileRights_ = std::move(other.newFileRights_);
        buffer_ = std::move(other.buffer_);
        written_ = other.written_;
        writebackStarted_ = other.writebackStarted_;
        other.get_ = other.getEnd_ = nullptr;
        other.put_ = other.putEnd_ = nullptr;
        get_ = getEnd_ = nullptr;
        put_ = putEnd_ = nullptr;
        if (reading || writing) SetWindow(from, to);
    }
    return *this;
}

Archive::~Archive() { Discard(); }

void Archive::SetWindow(std::size_t offset, std::size_t end) {
    char* base = buffer_.data();
    if (storing_) {
        put_ = base + offset;
        putEnd_ = base + end;
    } else {
        get_ = base + offset;
        getEnd_ = base + end;
    }
}

void Archive::Discard() noexcept {
    fileStoring_ = false;
    put_ = putEnd_ = nullptr;
    // The save's own name is removed only while it still names the file the save made: what
    // another program put under it meanwhile is not the save's to remove.
    const bool ours = file_ == nullptr || folderFd_ < 0 || tempName_.empty() ||
                      StillBearsName(fileno(file_), folderFd_, tempName_);
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (folderFd_ >= 0 && !tempName_.empty()) {
        if (ours) (void)::unlinkat(folderFd_, tempName_.c_str(), 0);
    } else if (!tempPath_.empty()) {
        std::error_code ec;
        std::filesystem::remove(tempPath_, ec);
    }
    tempPath_.clear();
    tempName_.clear();
    ReleaseFolder();
}

void Archive::ReleaseFolder() noexcept {
    if (folderFd_ >= 0) ::close(folderFd_);
    folderFd_ = -1;
}

void Archive::Fail(ArchiveError::Cause cause, const std::string& what, int systemError, uid_t owner) const {
    static constexpr const char* kCauses[] = {"cannot open", "unexpected end of file", "read error",
                                              "write error", "bad format", "replaced meanwhile",
                                              "folder replaced", "own file moved", "cut short",
                                              "file in use", "wait given up", "changed meanwhile",
                                              "another account's file", "not kept elsewhere"};
    throw ArchiveError(cause, std::string(kCauses[static_cast<int>(cause)]) + ": " + Describe(path_) +
                                  (what.empty() ? "" : " (" + what + ")"),
                       systemError, owner);
}

// ---- storing ----

void Archive::WriteOut(const void* data, std::size_t size) {
    if (std::fwrite(data, 1, size, file_) != size) {
        const int err = errno;
        Fail(ArchiveError::Cause::WriteFailed, std::strerror(err), err);
    }
    if (fileBytes_) fileBytes_(static_cast<const char*>(data), size);
    // Let the system start writing what it holds to the disk while the rest is encoded, so
    // that Close() waits only for the last part. A hint: where it is not served, Close()
    // still waits for everything.
    written_ += size;
    if (written_ - writebackStarted_ >= kWritebackStep) {
        (void)::sync_file_range(fileno(file_), static_cast<off_t>(writebackStarted_),
                                static_cast<off_t>(written_ - writebackStarted_), SYNC_FILE_RANGE_WRITE);
        writebackStarted_ = written_;
    }
}

void Archive::FlushBuffer() {
    if (!fileStoring_) return;
    const auto held = static_cast<std::size_t>(put_ - buffer_.data());
    if (held == 0) return;
    WriteOut(buffer_.data(), held);
    put_ = buffer_.data();
}

void Archive::WriteBytesSlow(const void* data, std::size_t size) {
    if (!storing_) Fail(ArchiveError::Cause::WriteFailed, "archive is loading");
    if (memory_) {
        buffer_.append(static_cast<const char*>(data), size);
        return;
    }
    if (!fileStoring_) Fail(ArchiveError::Cause::WriteFailed, "archive is closed");
    FlushBuffer();
    if (size < kFileBufferSize) {
        std::memcpy(put_, data, size);
        put_ += size;
    } else {
        WriteOut(data, size);
    }
}

void Archive::WriteStringSlow(std::string_view text) {
    const std::size_t n = text.size();
    if (n < 0xFF) {
        WriteByte(static_cast<std::uint8_t>(n));
    } else if (n < 0xFFFE) {
        WriteByte(0xFF);
        WriteWord(static_cast<std::uint16_t>(n));
    } else {
        WriteByte(0xFF);
        WriteWord(0xFFFF);
        WriteInt32(static_cast<std::int32_t>(static_cast<std::uint32_t>(n)));
    }
    WriteBytes(text.data(), n);
}

void Archive::Close() {
    if (storing_ && !memory_ && file_) {
        FlushBuffer();
        if (allWritten_ && std::fflush(file_) == 0) allWritten_(tempPath_);
        // The bytes are on the disk before the new file takes the old one's name, so after a
        // crash the name holds the whole old file or the whole new one, never a partial one. A
        // file the save will write into in place takes its bytes from this one, which no start
        // offers: where the save keeps them whole elsewhere first (its recovery copy), this file
        // is not waited for; where a rename takes the place of that write after all, it is
        // flushed just before.
        const bool flushBeforeRename = writeInPlace_ && !inPlace_ && folderFd_ >= 0 && !tempName_.empty() &&
                                       HowReplaced(folderFd_, targetName_) == ReplacedBy::WriteInPlace;
        const bool ok = std::fflush(file_) == 0 && (flushBeforeRename || ::fdatasync(fileno(file_)) == 0);
        int err = errno;
        if (ok && inPlace_) {
            std::fclose(file_);
            file_ = nullptr;
            fileStoring_ = false;
            put_ = putEnd_ = nullptr;
            tempPath_.clear();
            return;
        }
        if (!ok) {
            Discard();
            Fail(ArchiveError::Cause::WriteFailed, std::strerror(err), err);
        }
        fileStoring_ = false;
        put_ = putEnd_ = nullptr;
        // The file stays open to its rename: the name it is renamed by is checked to be still its.
        const int fd = fileno(file_);
        err = GiveFileRights(fd);
        if (err != 0) {
            Discard();
            Fail(ArchiveError::Cause::WriteFailed, std::strerror(err), err);
        }
        // Only over the file the save was let replace: what stands under its name now is looked
        // at last, and the rename, which never follows a link, replaces that name itself; and
        // only the file the save wrote, still under the save's own name. All in the folder held
        // since the file was made.
        if (replaceOnly_ && IdentityAt(folderFd_, targetName_) != *replaceOnly_) {
            Discard();
            Fail(ArchiveError::Cause::TargetReplaced, "another file took the name during the save");
        }
        const Replacement put = ReplaceFile(folderFd_, tempName_, fd, targetName_,
                                            replaceOnly_ && replaceOnly_->exists ? &*replaceOnly_ : nullptr,
                                            replaceOnly_ && replaceOnly_->exists ? replaceDigest_ : std::string(),
                                            writeInPlace_, flushBeforeRename);
        if (put.moved) {
            Discard();
            Fail(ArchiveError::Cause::TemporaryReplaced, "the save's own file was moved away from its name");
        }
        if (put.targetReplaced) {
            Discard();
            Fail(ArchiveError::Cause::TargetReplaced, "another file took the name during the save");
        }
        if (put.busy) {
            Discard();
            Fail(put.givenUp ? ArchiveError::Cause::WaitGivenUp : ArchiveError::Cause::FileBusy,
                 "another program held the file's lock", put.error);
        }
        if (put.notKept) {
            Discard();
            Fail(ArchiveError::Cause::NotKept, "the bytes were not kept elsewhere in time", put.error);
        }
        if (put.othersFile) {
            Discard();
            Fail(ArchiveError::Cause::OthersFile, "another account's file the author may not write", put.error, put.owner);
        }
        if (put.changedMeanwhile) {
            Discard();
            Fail(ArchiveError::Cause::ChangedMeanwhile, "another program saved or wrote the file during the write");
        }
        if (put.error != 0) {
            Discard();
            Fail(put.cutShort ? ArchiveError::Cause::CutShort : ArchiveError::Cause::WriteFailed,
                 std::strerror(put.error), put.error);
        }
        if (put.inPlace) {
            // Written into the file in place: the save's own file goes.
            Discard();
        } else {
            std::fclose(file_);
            file_ = nullptr;
            tempPath_.clear();
            tempName_.clear();
            ReleaseFolder();
        }
    } else if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

int Archive::GiveFileRights(int fd) const {
    // The rights of the regular file it replaces (its permission bits, its group where the
    // author may give it, its access ACL), else (nothing or a link there) those of a new file;
    // the permission bits given in their place. Given to the file the save wrote through its own
    // descriptor, never through a name that another program may have made a link meanwhile.
    // What stands there that cannot be looked at keeps the file the author's alone.
    const std::optional<FileRights> replaced = FileRights::OfReplacedAt(folderFd_, targetName_);
    int error = 0;
    if (replaced) {
        error = replaced->GiveTo(fd);
    } else {
        struct stat there {};
        const bool looked = ::fstatat(folderFd_, targetName_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 || errno == ENOENT;
        if (looked && newFileRights_) {
            error = newFileRights_->GiveTo(fd);
        } else if (looked) {
            (void)::fchmod(fd, NewFileMode());
        }
    }
    // Only the owner's right to write is added to what the file was given: a group that could not
    // be given keeps no rights, and no set-id bit comes back.
    if (error == 0 && ownerWrite_) {
        struct stat given {};
        if (::fstat(fd, &given) == 0) (void)::fchmod(fd, (given.st_mode | S_IWUSR) & 0777);
    }
    return error;
}

// ---- loading ----

void Archive::Fill(std::size_t needed) {
    if (storing_) Fail(ArchiveError::Cause::ReadFailed, "archive is storing");
    const auto held = static_cast<std::size_t>(getEnd_ - get_);
    if (held >= needed) return;
    if (memory_ || !file_) Fail(ArchiveError::Cause::EndOfFile, {});
    // Keep the unread bytes at the front of the block and read on behind them.
    buffer_.erase(0, get_ ? static_cast<std::size_t>(get_ - buffer_.data()) : 0);
    buffer_.resize(held);
    while (buffer_.size() < needed) {
        const std::size_t want = std::max(kFileBufferSize, std::min(needed - buffer_.size(), kReadChunk));
        const std::size_t old = buffer_.size();
        buffer_.resize(old + want);
        const std::size_t got = std::fread(buffer_.data() + old, 1, want, file_);
        buffer_.resize(old + got);
        if (fileBytes_ && got > 0) fileBytes_(buffer_.data() + old, got);
        if (got == 0) {
            SetWindow(0, buffer_.size());
            Fail(std::ferror(file_) ? ArchiveError::Cause::ReadFailed : ArchiveError::Cause::EndOfFile, {});
        }
    }
    SetWindow(0, buffer_.size());
}

void Archive::ReadToEnd() {
    if (storing_ || memory_ || !file_) return;
    std::string block(kFileBufferSize, '\0');
    for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), file_)) > 0;) {
        if (fileBytes_) fileBytes_(block.data(), got);
    }
    if (std::ferror(file_)) {
        const int err = errno;
        Fail(ArchiveError::Cause::ReadFailed, std::strerror(err), err);
    }
}

void Archive::ReadBytesSlow(void* data, std::size_t size) {
    Fill(size);
    std::memcpy(data, get_, size);
    get_ += size;
}

// The length after a first byte of 0xFF: a word, or the word 0xFFFF and a 32-bit length.
std::uint32_t Archive::ReadLengthAfterMarker(std::uint8_t first) {
    if (first < 0xFF) return first;
    const std::uint16_t word = ReadWord();
    if (word < 0xFFFE) return word;
    if (word == 0xFFFF) return static_cast<std::uint32_t>(ReadInt32());
    Fail(ArchiveError::Cause::BadFormat, "nested 16-bit string marker");
}

void Archive::ReadStringSlow(std::string& text) {
    text.clear();
    const std::uint8_t first = ReadByte();
    bool wide = false;
    std::uint32_t length = first;
    if (first == 0xFF) {
        const std::uint16_t word = ReadWord();
        if (word == 0xFFFE) {
            wide = true;
            length = ReadLengthAfterMarker(ReadByte());
        } else if (word == 0xFFFF) {
            length = static_cast<std::uint32_t>(ReadInt32());
        } else {
            length = word;
        }
    }
    if (!wide) {
        // Read in bounded chunks so that a damaged length ends at the end of the data.
        while (text.size() < length) {
            const std::size_t chunk = std::min<std::size_t>(length - text.size(), kReadChunk);
            Fill(chunk);
            text.append(get_, chunk);
            get_ += chunk;
        }
        return;
    }
    std::u16string units;
    while (units.size() < length) {
        const std::size_t chunk = std::min<std::size_t>(length - units.size(), kReadChunk / 2);
        Fill(chunk * 2);
        for (std::size_t i = 0; i < chunk; ++i) {
            const auto lo = static_cast<unsigned char>(get_[2 * i]);
            const auto hi = static_cast<unsigned char>(get_[2 * i + 1]);
            units += static_cast<char16_t>(lo | (hi << 8));
        }
        get_ += chunk * 2;
    }
    text = Cp932FromUtf16(units).text;
}

}  // namespace kx
