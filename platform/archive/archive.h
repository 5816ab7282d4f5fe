// The byte stream of the document file: little-endian integers, doubles and length-prefixed
// strings over a buffered file or a memory buffer.
#pragma once

#include <sys/types.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "path/save_target.h"

namespace kx {

class FileRights;

/// Thrown by Archive for every failure; the message names the cause and the file, and
/// systemError is the system's error number (errno) when the system refused, else 0.
class ArchiveError : public std::runtime_error {
public:
    /// TargetReplaced: another file stood under the target's name at the rename than the one
    /// the save was to replace (ReplaceOnly), and nothing was renamed. FolderReplaced: the
    /// target's folder was not the one the save was to write into (CreateForWriting's folder),
    /// and nothing was made there.
    /// TemporaryReplaced: the save's own name no longer named the file it wrote at the rename
    /// (another program moved it away), and nothing was renamed. CutShort: the target, written
    /// into in place (another account's file the author may write), holds the start of its
    /// new contents only. FileBusy: the target to write into in place was locked by another
    /// program for the whole wait, and is as it was; WaitGivenUp: the author gave that wait up.
    /// ChangedMeanwhile: the target written into in place no longer held the bytes written once
    /// they were on the disk (another program saved or wrote it meanwhile). OthersFile: the target
    /// became another account's file (owner()) that the author may not write, and is as it was.
    /// NotKept: the bytes to write into the target in place were not kept whole elsewhere in time
    /// (OnWriteInPlace), and the target is as it was.
    enum class Cause {
        OpenFailed, EndOfFile, ReadFailed, WriteFailed, BadFormat, TargetReplaced, FolderReplaced,
        TemporaryReplaced, CutShort, FileBusy, WaitGivenUp, ChangedMeanwhile, OthersFile, NotKept
    };
    ArchiveError(Cause cause, const std::string& what, int systemError = 0, uid_t owner = 0)
        : std::runtime_error(what), cause_(cause), systemError_(systemError), owner_(owner) {}
    [[nodiscard]] Cause cause() const { return cause_; }
    [[nodiscard]] int systemError() const { return systemError_; }
    [[nodiscard]] uid_t owner() const { return owner_; }

private:
    Cause cause_;
    int systemError_;
    uid_t owner_;
};

/// Reads or writes the document file encodings. A loading archive throws ArchiveError at the end
/// of its data or on a read error; a storing archive to a file writes a temporary file beside the
/// target and renames it over the target only in Close(), after its bytes have reached the disk,
/// so an archive destroyed without Close() leaves the old file untouched.
///
/// Every value is read from or written into one block of bytes held by the archive; the inline
/// paths below serve a value that lies wholly inside the block, the others refill or write out
/// the block (a value may straddle two blocks of the file).
class Archive {
public:
    /// Opens a file for loading.
    [[nodiscard]] static Archive OpenForReading(const std::filesystem::path& path);
    /// Opens a file for loading that FilePath() reports as filePath (a copy of another file,
    /// whose stored paths are relative to that one).
    [[nodiscard]] static Archive OpenForReading(const std::filesystem::path& path, std::filesystem::path filePath);
    /// Loads from bytes in memory; filePath is the path reported by FilePath().
    [[nodiscard]] static Archive FromMemory(std::string bytes, std::filesystem::path filePath = {});
    /// Stores into target (through a temporary file in the same folder, renamed by Close()). The
    /// folder is held from here on: the temporary file is made, looked at and renamed in it
    /// however its path is changed meanwhile (a folder on the way renamed, a link put in its
    /// place). With folder given, the folder reached by the path now must be that one (a
    /// FileIdentity), else nothing is made and it fails (FolderReplaced).
    [[nodiscard]] static Archive CreateForWriting(const std::filesystem::path& target,
                                                  const std::optional<FileIdentity>& folder = std::nullopt);
    /// Stores into the file at path itself, made (or emptied) here: a file of the caller's own
    /// that nothing else uses, which takes its name later. Close() puts its bytes on the disk and
    /// keeps its permissions and its name; Discard() removes it.
    [[nodiscard]] static Archive CreateInPlace(const std::filesystem::path& path);
    /// Stores into memory; filePath is the path reported by FilePath(). Room for expected bytes
    /// is made at once: a large store that grows its memory step by step costs several times
    /// what its encoding does.
    [[nodiscard]] static Archive ToMemory(std::filesystem::path filePath = {}, std::size_t expected = 0);

    Archive(Archive&&) noexcept;
    Archive& operator=(Archive&&) noexcept;
    ~Archive();

    [[nodiscard]] bool IsStoring() const { return storing_; }
    [[nodiscard]] bool IsLoading() const { return !storing_; }
    /// The file being read or written (the target, not the temporary file).
    [[nodiscard]] const std::filesystem::path& FilePath() const { return path_; }

    void WriteInt32(std::int32_t value) { WriteLittleEndian(static_cast<std::uint32_t>(value)); }
    void WriteWord(std::uint16_t value) { WriteLittleEndian(value); }
    void WriteByte(std::uint8_t value) { WriteLittleEndian(value); }
    void WriteDouble(double value) { WriteLittleEndian(std::bit_cast<std::uint64_t>(value)); }
    /// A string with its 1-, 3- or 7-byte length prefix, then the bytes (no terminator).
    void WriteString(std::string_view text) {
        // Nearly every string is short: its one-byte prefix and its bytes go into the block.
        const std::size_t n = text.size();
        if (n < 0xFF && static_cast<std::size_t>(putEnd_ - put_) > n) {
            *put_ = static_cast<char>(n);
            if (n != 0) std::memcpy(put_ + 1, text.data(), n);  // most texts are empty
            put_ += n + 1;
            return;
        }
        WriteStringSlow(text);
    }
    void WriteBytes(const void* data, std::size_t size) {
        if (size <= static_cast<std::size_t>(putEnd_ - put_)) {
            if (size != 0) std::memcpy(put_, data, size);  // put_ may be null when size is 0
            put_ += size;
            return;
        }
        WriteBytesSlow(data, size);
    }

    [[nodiscard]] std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadLittleEndian<std::uint32_t>()); }
    [[nodiscard]] std::uint16_t ReadWord() { return ReadLittleEndian<std::uint16_t>(); }
    [[nodiscard]] std::uint8_t ReadByte() { return ReadLittleEndian<std::uint8_t>(); }
    [[nodiscard]] double ReadDouble() { return std::bit_cast<double>(ReadLittleEndian<std::uint64_t>()); }
    /// A string in any form the writers produce, or the 16-bit character form (converted to CP932).
    [[nodiscard]] std::string ReadString() {
        std::string text;
        ReadString(text);
        return text;
    }
    /// ReadString into text, which keeps its storage where the string fits it.
    void ReadString(std::string& text) {
        // Nearly every string is short: its one-byte prefix and its bytes lie in the block.
        if (get_ != getEnd_) {
            const auto n = static_cast<unsigned char>(*get_);
            if (n < 0xFF && static_cast<std::size_t>(getEnd_ - get_) > n) {
                if (n == 0) {
                    text.clear();  // most texts are empty
                } else {
                    text.assign(get_ + 1, n);
                }
                get_ += n + 1;
                return;
            }
        }
        ReadStringSlow(text);
    }
    void ReadBytes(void* data, std::size_t size) {
        if (size <= static_cast<std::size_t>(getEnd_ - get_)) {
            if (size != 0) std::memcpy(data, get_, size);  // get_ may be null when size is 0
            get_ += size;
            return;
        }
        ReadBytesSlow(data, size);
    }

    /// Storing: writes out the buffer and, for a file, renames the temporary file over the
    /// target. Loading: closes the file. Throws ArchiveError when the data could not be written.
    void Close();
    /// Storing into a file: written is called in Close() once every byte is in the temporary
    /// file (its path given), before Close() waits for them to reach the disk.
    void OnAllWritten(std::function<void(const std::filesystem::path& temporary)> written) {
        allWritten_ = std::move(written);
    }
    /// Storing into a file through a temporary one: keep is called in Close() when the target is
    /// to be written into in place, once its lock is held and just before its first byte is
    /// written over, so that the caller keeps the bytes whole elsewhere until they are on the
    /// disk in the file (the temporary file goes once they are).
    void OnWriteInPlace(std::function<bool()> keep) { writeInPlace_ = std::move(keep); }
    /// Storing into a file through a temporary one: Close() renames it over the target only while
    /// the target's name still stands for found (FileIdentity; no file when found is none), and
    /// else fails (TargetReplaced), so that a link or another file put there meanwhile is neither
    /// written through nor replaced unasked.
    void ReplaceOnly(const FileIdentity& found) { replaceOnly_ = found; }
    /// With ReplaceOnly: the FileContentDigest of the bytes the save was let replace. A file
    /// written into in place (see AddOwnerWrite) that holds other bytes by then, which a colleague
    /// saved there in place meanwhile, is not written (TargetReplaced).
    void ReplaceOnlyContent(std::string digest) { replaceDigest_ = std::move(digest); }
    /// Storing into a file through a temporary one: the new file takes the rights of the regular
    /// file it replaces (FileRights: its permission bits, its group where the author may, its
    /// access ACL), or, for a new name or one that was a link, those any new file of the author's
    /// takes in the folder. Another account's file the author may write is written into in place
    /// (ReplaceFile), which keeps all of its own, its room on the disk made first; one the author
    /// may not write is never replaced. With AddOwnerWrite (a read-only file the author let
    /// the save replace), the author may write the new file too: nothing else is added.
    void AddOwnerWrite() { ownerWrite_ = true; }
    /// Every byte written to the file (storing) or read from it (loading), in the file's order,
    /// as it goes: for what the bytes themselves tell (a digest) without reading the file again.
    void OnFileBytes(std::function<void(const char* data, std::size_t size)> seen) { fileBytes_ = std::move(seen); }
    /// Loading a file: reads on to its end, the bytes going only to OnFileBytes. Throws
    /// ArchiveError on a read error.
    void ReadToEnd();
    /// The bytes stored so far into a memory archive.
    [[nodiscard]] const std::string& MemoryBytes() const { return buffer_; }
    /// The bytes stored into a memory archive, taken out of it (not copied): the archive holds
    /// none after.
    [[nodiscard]] std::string TakeMemoryBytes() {
        put_ = putEnd_ = nullptr;
        return std::exchange(buffer_, std::string());
    }

private:
    Archive() = default;

    /// The value with its bytes in file order (little-endian) and back.
    template <class U>
    static U FileOrder(U value) {
        if constexpr (std::endian::native == std::endian::little) {
            return value;
        } else {
            U swapped = 0;
            for (std::size_t i = 0; i < sizeof value; ++i, value >>= 8) {
                swapped = static_cast<U>((swapped << 8) | (value & 0xFF));
            }
            return swapped;
        }
    }
    template <class U>
    void WriteLittleEndian(U value) {
        value = FileOrder(value);
        WriteBytes(&value, sizeof value);
    }
    template <class U>
    [[nodiscard]] U ReadLittleEndian() {
        U value;
        ReadBytes(&value, sizeof value);
        return FileOrder(value);
    }

    void WriteBytesSlow(const void* data, std::size_t size);
    void WriteStringSlow(std::string_view text);
    void ReadBytesSlow(void* data, std::size_t size);
    void ReadStringSlow(std::string& text);
    /// Makes needed bytes readable at get_, reading on from the file; throws at its end.
    void Fill(std::size_t needed);
    void FlushBuffer();
    /// Writes bytes to the file (storing) and starts their writing to the disk every few blocks.
    void WriteOut(const void* data, std::size_t size);
    void Discard() noexcept;
    /// Closes the target's folder held (folderFd_).
    void ReleaseFolder() noexcept;
    /// Gives the file written, open as fd, the rights it is to have (AddOwnerWrite); 0 or the errno.
    [[nodiscard]] int GiveFileRights(int fd) const;
    /// Stores into fd, the file at tempPath_ opened for writing; closes it and throws on failure.
    void StoreInto(int fd);
    /// Points get_/getEnd_ or put_/putEnd_ at buffer_ again (after it moved or was refilled).
    void SetWindow(std::size_t offset, std::size_t end);
    [[noreturn]] void Fail(ArchiveError::Cause cause, const std::string& what, int systemError = 0, uid_t owner = 0) const;
    std::uint32_t ReadLengthAfterMarker(std::uint8_t first);

    static constexpr std::size_t kFileBufferSize = 64 * 1024;
    static constexpr std::size_t kWritebackStep = 512 * 1024;

    bool storing_ = false;
    bool memory_ = false;
    bool fileStoring_ = false;  // storing into a file: buffer_ is a fixed block filled up to put_
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    std::filesystem::path tempPath_;
    bool inPlace_ = false;  // the file written is path_ itself (CreateInPlace)
    // Storing through a temporary file: the target's folder, held (O_PATH), and the names of the
    // temporary file and of the target in it.
    int folderFd_ = -1;
    std::string tempName_;
    std::string targetName_;
    std::function<void(const std::filesystem::path&)> allWritten_;
    std::function<bool()> writeInPlace_;
    std::function<void(const char*, std::size_t)> fileBytes_;
    std::optional<FileIdentity> replaceOnly_;
    std::string replaceDigest_;
    bool ownerWrite_ = false;
    // The rights a new file of the author's takes in the folder, read when the file was made.
    std::shared_ptr<const FileRights> newFileRights_;
    std::string buffer_;
    // Loading: the unread bytes of buffer_. Storing to a file: the free room of buffer_.
    // Empty otherwise, so that the inline paths always fall through to the checked ones.
    const char* get_ = nullptr;
    const char* getEnd_ = nullptr;
    char* put_ = nullptr;
    char* putEnd_ = nullptr;
    // Storing to a file: bytes written out, and how far the disk writing has been started.
    std::size_t written_ = 0;
    std::size_t writebackStarted_ = 0;
};

}  // namespace kx
