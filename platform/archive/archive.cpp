#include "archive/archive.h"

#include "text/cp932.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace kx {
namespace {

// Never reserve more than this ahead of the bytes actually read: a damaged length prefix must
// not make the reader allocate gigabytes.
constexpr std::size_t kReadChunk = 1024 * 1024;

std::string Describe(const std::filesystem::path& path) {
    return path.empty() ? std::string("(memory)") : path.string();
}

}  // namespace

Archive Archive::OpenForReading(const std::filesystem::path& path) {
    Archive ar;
    ar.path_ = path;
    ar.file_ = std::fopen(path.c_str(), "rb");
    if (!ar.file_) ar.Fail(ArchiveError::Cause::OpenFailed, std::strerror(errno));
    return ar;
}

Archive Archive::FromMemory(std::string bytes, std::filesystem::path filePath) {
    Archive ar;
    ar.memory_ = true;
    ar.buffer_ = std::move(bytes);
    ar.path_ = std::move(filePath);
    return ar;
}

Archive Archive::CreateForWriting(const std::filesystem::path& target) {
    Archive ar;
    ar.storing_ = true;
    ar.path_ = target;
    std::filesystem::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    std::string pattern = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) ar.Fail(ArchiveError::Cause::OpenFailed, std::strerror(errno));
    ar.tempPath_ = pattern;
    ar.file_ = fdopen(fd, "wb");
    if (!ar.file_) {
        const int err = errno;
        ::close(fd);
        ar.Discard();
        ar.Fail(ArchiveError::Cause::OpenFailed, std::strerror(err));
    }
    ar.fileStoring_ = true;
    ar.buffer_.resize(kFileBufferSize);
    return ar;
}

Archive Archive::ToMemory(std::filesystem::path filePath) {
    Archive ar;
    ar.storing_ = true;
    ar.memory_ = true;
    ar.path_ = std::move(filePath);
    return ar;
}

Archive::Archive(Archive&& other) noexcept { *this = std::move(other); }

Archive& Archive::operator=(Archive&& other) noexcept {
    if (this != &other) {
        Discard();
        storing_ = other.storing_;
        memory_ = other.memory_;
        fileStoring_ = other.fileStoring_;
        file_ = std::exchange(other.file_, nullptr);
        path_ = std::move(other.path_);
        tempPath_ = std::move(other.tempPath_);
        other.tempPath_.clear();
        buffer_ = std::move(other.buffer_);
        pos_ = other.pos_;
    }
    return *this;
}

Archive::~Archive() { Discard(); }

void Archive::Discard() noexcept {
    fileStoring_ = false;
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!tempPath_.empty()) {
        std::error_code ec;
        std::filesystem::remove(tempPath_, ec);
        tempPath_.clear();
    }
}

void Archive::Fail(ArchiveError::Cause cause, const std::string& what) const {
    static constexpr const char* kCauses[] = {"cannot open", "unexpected end of file", "read error",
                                              "write error", "bad format"};
    throw ArchiveError(cause, std::string(kCauses[static_cast<int>(cause)]) + ": " + Describe(path_) +
                                  (what.empty() ? "" : " (" + what + ")"));
}

// ---- storing ----

void Archive::FlushBuffer() {
    if (!fileStoring_ || pos_ == 0) return;
    if (std::fwrite(buffer_.data(), 1, pos_, file_) != pos_) {
        Fail(ArchiveError::Cause::WriteFailed, std::strerror(errno));
    }
    pos_ = 0;
}

void Archive::WriteBytesSlow(const void* data, std::size_t size) {
    if (!storing_) Fail(ArchiveError::Cause::WriteFailed, "archive is loading");
    if (memory_) {
        buffer_.append(static_cast<const char*>(data), size);
        return;
    }
    FlushBuffer();
    if (size < buffer_.size()) {
        std::memcpy(buffer_.data(), data, size);
        pos_ = size;
    } else if (std::fwrite(data, 1, size, file_) != size) {
        Fail(ArchiveError::Cause::WriteFailed, std::strerror(errno));
    }
}

void Archive::WriteInt32(std::int32_t value) {
    const std::uint32_t v = static_cast<std::uint32_t>(value);
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    WriteBytes(b, 4);
}

void Archive::WriteWord(std::uint16_t value) {
    const unsigned char b[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
    WriteBytes(b, 2);
}

void Archive::WriteByte(std::uint8_t value) { WriteBytes(&value, 1); }

void Archive::WriteDouble(double value) {
    const std::uint64_t v = std::bit_cast<std::uint64_t>(value);
    unsigned char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
    WriteBytes(b, 8);
}

void Archive::WriteString(std::string_view text) {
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
        const bool ok = std::fflush(file_) == 0 && ::fsync(fileno(file_)) == 0;
        const int err = errno;
        std::fclose(file_);
        file_ = nullptr;
        fileStoring_ = false;
        if (!ok) {
            Discard();
            Fail(ArchiveError::Cause::WriteFailed, std::strerror(err));
        }
        // Keep the target's permissions when it exists, else give the usual ones.
        std::error_code ec;
        const auto perms = std::filesystem::exists(path_, ec)
                               ? std::filesystem::status(path_, ec).permissions()
                               : std::filesystem::perms(0644);
        std::filesystem::permissions(tempPath_, perms, ec);
        std::filesystem::rename(tempPath_, path_, ec);
        if (ec) {
            Discard();
            Fail(ArchiveError::Cause::WriteFailed, ec.message());
        }
        tempPath_.clear();
    } else if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

// ---- loading ----

void Archive::FillSlow(std::size_t needed) {
    if (storing_) Fail(ArchiveError::Cause::ReadFailed, "archive is storing");
    if (buffer_.size() - pos_ >= needed) return;
    if (memory_ || !file_) Fail(ArchiveError::Cause::EndOfFile, {});
    buffer_.erase(0, pos_);
    pos_ = 0;
    while (buffer_.size() < needed) {
        const std::size_t want = std::max(kFileBufferSize, std::min(needed - buffer_.size(), kReadChunk));
        const std::size_t old = buffer_.size();
        buffer_.resize(old + want);
        const std::size_t got = std::fread(buffer_.data() + old, 1, want, file_);
        buffer_.resize(old + got);
        if (got == 0) {
            Fail(std::ferror(file_) ? ArchiveError::Cause::ReadFailed : ArchiveError::Cause::EndOfFile, {});
        }
    }
}

void Archive::ReadBytes(void* data, std::size_t size) {
    Fill(size);
    std::memcpy(data, buffer_.data() + pos_, size);
    pos_ += size;
}

std::int32_t Archive::ReadInt32() {
    unsigned char b[4];
    ReadBytes(b, 4);
    return static_cast<std::int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
}

std::uint16_t Archive::ReadWord() {
    unsigned char b[2];
    ReadBytes(b, 2);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint8_t Archive::ReadByte() {
    std::uint8_t b;
    ReadBytes(&b, 1);
    return b;
}

double Archive::ReadDouble() {
    unsigned char b[8];
    ReadBytes(b, 8);
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
    return std::bit_cast<double>(v);
}

// The length after a first byte of 0xFF: a word, or the word 0xFFFF and a 32-bit length.
std::uint32_t Archive::ReadLengthAfterMarker(std::uint8_t first) {
    if (first < 0xFF) return first;
    const std::uint16_t word = ReadWord();
    if (word < 0xFFFE) return word;
    if (word == 0xFFFF) return static_cast<std::uint32_t>(ReadInt32());
    Fail(ArchiveError::Cause::BadFormat, "nested 16-bit string marker");
}

std::string Archive::ReadString() {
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
        std::string text;
        // Read in bounded chunks so that a damaged length ends at the end of the data.
        while (text.size() < length) {
            const std::size_t chunk = std::min<std::size_t>(length - text.size(), kReadChunk);
            Fill(chunk);
            text.append(buffer_.data() + pos_, chunk);
            pos_ += chunk;
        }
        return text;
    }
    std::u16string units;
    while (units.size() < length) {
        const std::size_t chunk = std::min<std::size_t>(length - units.size(), kReadChunk / 2);
        Fill(chunk * 2);
        for (std::size_t i = 0; i < chunk; ++i) {
            const auto lo = static_cast<unsigned char>(buffer_[pos_ + 2 * i]);
            const auto hi = static_cast<unsigned char>(buffer_[pos_ + 2 * i + 1]);
            units += static_cast<char16_t>(lo | (hi << 8));
        }
        pos_ += chunk * 2;
    }
    return Cp932FromUtf16(units).text;
}

}  // namespace kx
