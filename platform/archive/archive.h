// The byte stream of the document file: little-endian integers, doubles and length-prefixed
// strings over a buffered file or a memory buffer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kx {

/// Thrown by Archive for every failure; the message names the cause and the file.
class ArchiveError : public std::runtime_error {
public:
    enum class Cause { OpenFailed, EndOfFile, ReadFailed, WriteFailed, BadFormat };
    ArchiveError(Cause cause, const std::string& what) : std::runtime_error(what), cause_(cause) {}
    [[nodiscard]] Cause cause() const { return cause_; }

private:
    Cause cause_;
};

/// Reads or writes the document file encodings. A loading archive throws ArchiveError at the end
/// of its data or on a read error; a storing archive to a file writes a temporary file beside the
/// target and renames it over the target only in Close(), so an archive destroyed without Close()
/// leaves the old file untouched.
class Archive {
public:
    /// Opens a file for loading.
    [[nodiscard]] static Archive OpenForReading(const std::filesystem::path& path);
    /// Loads from bytes in memory; filePath is the path reported by FilePath().
    [[nodiscard]] static Archive FromMemory(std::string bytes, std::filesystem::path filePath = {});
    /// Stores into target (through a temporary file in the same folder, renamed by Close()).
    [[nodiscard]] static Archive CreateForWriting(const std::filesystem::path& target);
    /// Stores into memory; filePath is the path reported by FilePath().
    [[nodiscard]] static Archive ToMemory(std::filesystem::path filePath = {});

    Archive(Archive&&) noexcept;
    Archive& operator=(Archive&&) noexcept;
    ~Archive();

    [[nodiscard]] bool IsStoring() const { return storing_; }
    [[nodiscard]] bool IsLoading() const { return !storing_; }
    /// The file being read or written (the target, not the temporary file).
    [[nodiscard]] const std::filesystem::path& FilePath() const { return path_; }

    void WriteInt32(std::int32_t value);
    void WriteWord(std::uint16_t value);
    void WriteByte(std::uint8_t value);
    void WriteDouble(double value);
    /// A string with its 1-, 3- or 7-byte length prefix, then the bytes (no terminator).
    void WriteString(std::string_view text);
    void WriteBytes(const void* data, std::size_t size) {
        // The fast path, taken for nearly every value: room in the file buffer.
        if (fileStoring_ && size <= buffer_.size() - pos_) {
            std::memcpy(buffer_.data() + pos_, data, size);
            pos_ += size;
            return;
        }
        WriteBytesSlow(data, size);
    }

    [[nodiscard]] std::int32_t ReadInt32();
    [[nodiscard]] std::uint16_t ReadWord();
    [[nodiscard]] std::uint8_t ReadByte();
    [[nodiscard]] double ReadDouble();
    /// A string in any form the writers produce, or the 16-bit character form (converted to CP932).
    [[nodiscard]] std::string ReadString();
    void ReadBytes(void* data, std::size_t size);

    /// Storing: writes out the buffer and, for a file, renames the temporary file over the
    /// target. Loading: closes the file. Throws ArchiveError when the data could not be written.
    void Close();
    /// The bytes stored so far into a memory archive.
    [[nodiscard]] const std::string& MemoryBytes() const { return buffer_; }

private:
    Archive() = default;
    /// Makes needed bytes readable at pos_ (the fast path stays inline: it runs for every value).
    void Fill(std::size_t needed) {
        if (!storing_ && buffer_.size() - pos_ >= needed) return;
        FillSlow(needed);
    }
    void FillSlow(std::size_t needed);
    void FlushBuffer();
    void WriteBytesSlow(const void* data, std::size_t size);
    static constexpr std::size_t kFileBufferSize = 64 * 1024;
    void Discard() noexcept;
    [[noreturn]] void Fail(ArchiveError::Cause cause, const std::string& what) const;
    std::uint32_t ReadLengthAfterMarker(std::uint8_t first);

    bool storing_ = false;
    bool memory_ = false;
    bool fileStoring_ = false;  // storing into a file: buffer_ is a fixed block filled up to pos_
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    std::filesystem::path tempPath_;
    std::string buffer_;
    std::size_t pos_ = 0;  // loading: next byte of buffer_ to read; storing to a file: bytes held
};

}  // namespace kx
