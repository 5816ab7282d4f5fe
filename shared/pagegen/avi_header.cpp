#include "pagegen/avi_header.h"

#include <algorithm>
#include <string>

#include "pagegen/media_file.h"

namespace kx {
namespace {

/// Bytes of the main AVI header up to and including its frame height.
constexpr std::size_t kMainHeaderBytes = 40;
constexpr std::size_t kWidthOffset = 32;
constexpr std::size_t kHeightOffset = 36;
/// Chunks looked at in one list before giving up; the header list and its main header come first.
constexpr int kMaxChunks = 256;

/// The offset of the data of the first chunk with id (and, for a list, list type) in
/// [begin, end) of the file; its size in size. false when there is none or a chunk is damaged.
bool FindChunk(MediaFile& file, std::uint64_t begin, std::uint64_t end, const std::string& id,
               const std::string& listType, std::uint64_t& data, std::uint64_t& size) {
    std::uint64_t pos = begin;
    for (int n = 0; n < kMaxChunks && pos + 8 <= end; ++n) {
        const std::string header = file.ReadAt(pos, 12);
        if (header.size() < 8) return false;
        const std::uint64_t chunkSize = LittleEndian32(header, 4);
        const std::uint64_t chunkData = pos + 8;
        if (chunkData + chunkSize > end) return false;
        if (header.compare(0, 4, id) == 0) {
            if (listType.empty()) {
                data = chunkData;
                size = chunkSize;
                return true;
            }
            if (chunkSize >= 4 && header.size() == 12 && header.compare(8, 4, listType) == 0) {
                data = chunkData + 4;
                size = chunkSize - 4;
                return true;
            }
        }
        pos = chunkData + chunkSize + (chunkSize & 1);  // chunks are padded to an even size
    }
    return false;
}

}  // namespace

bool ReadAviFrameSize(const std::filesystem::path& path, std::int32_t& width, std::int32_t& height) {
    MediaFile file(path);
    const std::string riff = file.ReadAt(0, 12);
    if (riff.size() < 12 || riff.compare(0, 4, "RIFF") != 0 || riff.compare(8, 4, "AVI ") != 0) {
        return false;
    }
    const std::uint64_t riffEnd = std::min<std::uint64_t>(8 + std::uint64_t{LittleEndian32(riff, 4)}, file.Size());
    std::uint64_t listData = 0;
    std::uint64_t listSize = 0;
    if (!FindChunk(file, 12, riffEnd, "LIST", "hdrl", listData, listSize)) return false;
    std::uint64_t mainData = 0;
    std::uint64_t mainSize = 0;
    if (!FindChunk(file, listData, listData + listSize, "avih", "", mainData, mainSize) ||
        mainSize < kMainHeaderBytes) {
        return false;
    }
    const std::string mainHeader = file.ReadAt(mainData, kMainHeaderBytes);
    if (mainHeader.size() < kMainHeaderBytes) return false;
    width = static_cast<std::int32_t>(LittleEndian32(mainHeader, kWidthOffset));
    height = static_cast<std::int32_t>(LittleEndian32(mainHeader, kHeightOffset));
    return true;
}

}  // namespace kx
