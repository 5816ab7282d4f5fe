/*
 * Converts between bitmap files, packed DIBs in memory and RGB pictures whose rows run from the
 * top. LoadDibFile brings the accepted file variants to one layout: a 40-byte header, the masks if
 * there are any, four-byte colours, then the pixels. ConvertDibToRgb unpacks that layout, and
 * WriteDibFile goes from a picture straight to a 24-bit file. The loader and the converter both
 * rely on CountDibColors, so they agree on where the pixels begin.
 */
#include "shell/dib_routines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace kx {
namespace {

constexpr std::size_t FILE_HEADER_SIZE = 14;
constexpr std::size_t INFO_HEADER_SIZE = 40;
constexpr std::size_t CORE_HEADER_SIZE = 12;
constexpr std::size_t V5_HEADER_SIZE = 124;

std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before its shift; as an int, a top byte of 0x80 or more would
// not fit when shifted by 24. The caller makes sure that four bytes are there.
std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Needs 40 readable bytes at p, which both callers check first. Width, height and resolution are
// signed, and the sign of the height matters later: a negative one means that the rows run from
// the top.
DibHeader ReadInfoHeader(const std::uint8_t* p) {
    DibHeader h;
    h.biSize = Get32(p);
    h.biWidth = static_cast<std::int32_t>(Get32(p + 4));
    h.biHeight = static_cast<std::int32_t>(Get32(p + 8));
    h.biPlanes = Get16(p + 12);
    h.biBitCount = Get16(p + 14);
    h.biCompression = Get32(p + 16);
    h.biSizeImage = Get32(p + 20);
    h.biXPelsPerMeter = static_cast<std::int32_t>(Get32(p + 24));
    h.biYPelsPerMeter = static_cast<std::int32_t>(Get32(p + 28));
    h.biClrUsed = Get32(p + 32);
    h.biClrImportant = Get32(p + 36);
    return h;
}

void WriteInfoHeader(std::vector<std::uint8_t>& out, const DibHeader& h) {
    // The stored size is always 40, whatever h.biSize says, because only the 40-byte form is
    // written.
    Put32(out, static_cast<std::uint32_t>(INFO_HEADER_SIZE));
    Put32(out, static_cast<std::uint32_t>(h.biWidth));
    Put32(out, static_cast<std::uint32_t>(h.biHeight));
    Put16(out, h.biPlanes);
    Put16(out, h.biBitCount);
    Put32(out, h.biCompression);
    Put32(out, h.biSizeImage);
    Put32(out, static_cast<std::uint32_t>(h.biXPelsPerMeter));
    Put32(out, static_cast<std::uint32_t>(h.biYPelsPerMeter));
    Put32(out, h.biClrUsed);
    Put32(out, h.biClrImportant);
}

std::int64_t ImageSize(const DibHeader& h) {
    // The height is widened before abs, since the lowest 32-bit value has no positive 32-bit
    // counterpart.
    const std::int64_t rows = std::abs(static_cast<std::int64_t>(h.biHeight));
    return DibRowSize(h.biWidth, h.biBitCount) * rows;
}

/// The lowest set bit of mask and the number of bits from there to its highest set bit.
void MaskShape(std::uint32_t mask, int& lowest, int& bits) {
    lowest = 0;
    bits = 0;
    // An empty mask has to leave here, because the searches below stop only at a set bit. Its zero
    // bit count makes Component return 0.
    if (mask == 0) return;
    while ((mask & (1u << lowest)) == 0) ++lowest;
    int highest = 31;
    while ((mask & (1u << highest)) == 0) --highest;
    // For 0x03E0 the lowest bit is 5 and the highest 9, which gives 5 bits.
    bits = highest - lowest + 1;
}

/// One colour component of pixel under mask, brought to 8 bits.
std::uint8_t Component(std::uint32_t pixel, std::uint32_t mask, int lowest, int bits) {
    if (bits == 0) return 0;
    const std::uint32_t value = (pixel & mask) >> lowest;
    // Wide components lose their low bits and narrow ones are shifted up with zeros below: a
    // 10-bit 1023 becomes 255, but a 5-bit 31 becomes 248.
    return static_cast<std::uint8_t>(bits >= 8 ? value >> (bits - 8) : value << (8 - bits));
}

}  // namespace

std::int64_t DibRowSize(std::int32_t width, int bitCount) {
    // Rows are padded to whole 32-bit units. Five pixels of 24 bits are 120 bits; (120 + 31) / 32
    // is 4 units, so the row takes 16 bytes, one of them padding.
    return (static_cast<std::int64_t>(bitCount) * std::abs(static_cast<std::int64_t>(width)) + 31) / 32 * 4;
}

std::uint32_t CountDibColors(const DibHeader& header) {
    // A stated count wins at every depth: an image above 8 bits may carry a colour table too, and
    // its bytes must be skipped to reach the pixels.
    if (header.biClrUsed != 0) return header.biClrUsed;
    return header.biBitCount <= 8 ? 1u << header.biBitCount : 0;
}

std::uint32_t GetColorTableSize(const DibHeader& header) {
    const std::uint32_t table = 4 * CountDibColors(header);
    // The 12 bytes are the three four-byte colour masks, which stand before the colours.
    return header.biCompression == BI_BITFIELDS ? table + 12 : table;
}

std::optional<DibHeader> GetDibHeader(const PackedDib& dib) {
    if (dib.size() < INFO_HEADER_SIZE) return std::nullopt;
    DibHeader h = ReadInfoHeader(dib.data());
    // A header may leave the image size and the colour count at zero, so both are worked out here.
    // Only the header's presence has been checked, not that of the table or the pixels.
    if (h.biSizeImage == 0) h.biSizeImage = static_cast<std::uint32_t>(ImageSize(h));
    if (h.biClrUsed == 0) h.biClrUsed = CountDibColors(h);
    return h;
}

std::optional<PackedDib> LoadDibFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    // The "BM" file header is optional: without it the DIB starts at the first byte.
    std::size_t start = 0;
    // Stays -1 when there is no file header; the pixels are then taken to follow the colour table
    // directly.
    std::int64_t pixelOffset = -1;
    if (file.size() >= FILE_HEADER_SIZE && file[0] == 'B' && file[1] == 'M') {
        start = FILE_HEADER_SIZE;
        pixelOffset = Get32(file.data() + 10);
    }
    if (file.size() < start + 4) return std::nullopt;
    const std::uint8_t* p = file.data() + start;
    const std::uint32_t headerSize = Get32(p);
    // Once this passes, all of the header's fields can be read from p for each size accepted
    // below. The check before it keeps the subtraction from going below zero.
    if (file.size() - start < headerSize) return std::nullopt;
    DibHeader h;
    std::size_t tableStart = 0;
    bool coreColors = false;
    // This short header has 16-bit unsigned sides, so its height is never negative, and its
    // colours take three bytes each.
    if (headerSize == CORE_HEADER_SIZE) {
        h.biWidth = Get16(p + 4);
        h.biHeight = Get16(p + 6);
        h.biPlanes = Get16(p + 8);
        h.biBitCount = Get16(p + 10);
        h.biClrUsed = CountDibColors(h);
        tableStart = start + CORE_HEADER_SIZE;
        coreColors = true;
    } else if (headerSize == INFO_HEADER_SIZE || headerSize == V5_HEADER_SIZE) {
        // The 124-byte header begins with the same fields as the 40-byte one, so one reader serves
        // both. The rest of it is dropped, apart from the masks copied below.
        h = ReadInfoHeader(p);
        h.biSize = INFO_HEADER_SIZE;
        tableStart = start + headerSize;
    } else {
        // Other header sizes, such as 108, are refused.
        return std::nullopt;
    }
    if (h.biWidth <= 0 || h.biHeight == 0) return std::nullopt;
    if (h.biSizeImage == 0) h.biSizeImage = static_cast<std::uint32_t>(ImageSize(h));
    if (h.biClrUsed == 0) h.biClrUsed = CountDibColors(h);
    if (h.biClrUsed > 256) return std::nullopt;

    PackedDib dib;
    WriteInfoHeader(dib, h);
    const std::uint32_t colors = CountDibColors(h);
    std::size_t next = tableStart;
    if (h.biCompression == BI_BITFIELDS) {
        // The masks follow a 40-byte header; a 124-byte header holds them itself.
        const std::size_t masks = headerSize == V5_HEADER_SIZE ? start + INFO_HEADER_SIZE : tableStart;
        if (file.size() < masks + 12) return std::nullopt;
        dib.insert(dib.end(), file.begin() + static_cast<std::ptrdiff_t>(masks),
                   file.begin() + static_cast<std::ptrdiff_t>(masks + 12));
        // With the long header, next is already past the masks.
        if (headerSize == INFO_HEADER_SIZE) next += 12;
    }
    // Three-byte colours get a zero fourth byte in the copy, so later code sees one entry size:
    // 256 colours are 768 bytes in such a file and 1024 in the DIB.
    const std::size_t entrySize = coreColors ? 3 : 4;
    if (file.size() < next + entrySize * colors) return std::nullopt;
    for (std::uint32_t c = 0; c < colors; ++c) {
        const std::uint8_t* entry = file.data() + next + entrySize * c;
        dib.insert(dib.end(), entry, entry + 3);
        dib.push_back(0);
    }
    next += entrySize * colors;
    // The offset in the file header overrides the computed position, as there may be a gap between
    // the table and the pixels.
    if (pixelOffset >= 0) next = static_cast<std::size_t>(pixelOffset);
    // The first test must come first: the unsigned subtraction in the second would wrap if next
    // lay past the end.
    if (next > file.size() || file.size() - next < h.biSizeImage) return std::nullopt;
    dib.insert(dib.end(), file.begin() + static_cast<std::ptrdiff_t>(next),
               file.begin() + static_cast<std::ptrdiff_t>(next + h.biSizeImage));
    return dib;
}

bool ConvertDibToRgb(const PackedDib& dib, RgbPicture& out) {
    const std::optional<DibHeader> found = GetDibHeader(dib);
    if (!found) return false;
    const DibHeader& h = *found;
    const int bits = h.biBitCount;
    const std::int64_t width = h.biWidth;
    const std::int64_t height = std::abs(static_cast<std::int64_t>(h.biHeight));
    if (width <= 0 || height <= 0 || width > PICTURE_SIDE_MAX || height > PICTURE_SIDE_MAX) return false;
    const bool bitfields = h.biCompression == BI_BITFIELDS;
    // Masks are accepted at 16 and 32 bits only, and compressed pixels not at all.
    if (h.biCompression != BI_RGB && !(bitfields && (bits == 16 || bits == 32))) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;

    // This limit has to precede GetColorTableSize, whose 32-bit product of 4 and the count would
    // wrap for a huge count and give too small a table.
    if (h.biClrUsed > 256) return false;
    const std::size_t tableSize = GetColorTableSize(h);
    const std::uint8_t* table = dib.data() + INFO_HEADER_SIZE;
    const std::int64_t rowSize = DibRowSize(h.biWidth, bits);
    // The need is computed from the sides and the depth, not taken from biSizeImage. Bytes left
    // over at the end do no harm.
    if (dib.size() < INFO_HEADER_SIZE + tableSize ||
        static_cast<std::int64_t>(dib.size() - INFO_HEADER_SIZE - tableSize) < rowSize * height) {
        return false;
    }
    const std::uint8_t* pixels = table + tableSize;
    const std::uint32_t colors = bits <= 8 ? CountDibColors(h) : 0;

    // Without masks of its own, a 16-bit pixel has 5 bits for each colour, red highest; a 32-bit
    // one has 8.
    std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bits == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }
    if (bitfields) {
        for (int m = 0; m < 3; ++m) masks[m] = Get32(table + 4 * m);
    }
    int lowest[3];
    int maskBits[3];
    for (int m = 0; m < 3; ++m) MaskShape(masks[m], lowest[m], maskBits[m]);

    // Built apart and moved to out at the end, so a failed call leaves out as it was.
    RgbPicture picture;
    picture.Width = static_cast<std::int32_t>(width);
    picture.Height = static_cast<std::int32_t>(height);
    // The new bytes are zero, which is what leaves a pixel black when its index is skipped below.
    picture.Pixels.resize(static_cast<std::size_t>(width * height * 3));
    const bool topDown = h.biHeight < 0;
    for (std::int64_t y = 0; y < height; ++y) {
        // A positive height means that the bottom row is stored first, so target row 0 then reads
        // stored row height - 1.
        const std::uint8_t* row = pixels + rowSize * (topDown ? y : height - 1 - y);
        std::uint8_t* target = picture.Pixels.data() + y * width * 3;
        for (std::int64_t x = 0; x < width; ++x, target += 3) {
            if (bits <= 8) {
                const std::int64_t bit = x * bits;
                // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 3 gives
                // bit 12: byte 1 with a shift of 0, its low half.
                const unsigned shift = static_cast<unsigned>(8 - bits - bit % 8);
                const std::uint32_t index = (row[bit / 8] >> shift) & ((1u << bits) - 1);
                if (index < colors) {  // an index past the colour table is black
                    const std::uint8_t* entry = table + 4 * index;
                    target[0] = entry[2];
                    target[1] = entry[1];
                    target[2] = entry[0];
                }
            } else if (bits == 24) {
                const std::uint8_t* bgr = row + x * 3;
                target[0] = bgr[2];
                target[1] = bgr[1];
                target[2] = bgr[0];
            } else {
                const std::uint32_t pixel = bits == 16 ? Get16(row + x * 2) : Get32(row + x * 4);
                for (int m = 0; m < 3; ++m) target[m] = Component(pixel, masks[m], lowest[m], maskBits[m]);
            }
        }
    }
    out = std::move(picture);
    return true;
}

bool WriteDibFile(const std::filesystem::path& path, const RgbPicture& picture) {
    // The pixel count must match exactly, because the row pointers below are computed from the
    // sides alone. A refused picture returns before the file is opened, so an existing file is
    // kept.
    if (picture.Width <= 0 || picture.Height <= 0 ||
        picture.Pixels.size() != static_cast<std::size_t>(picture.Width) * picture.Height * 3) {
        return false;
    }
    DibHeader h;
    h.biWidth = picture.Width;
    h.biHeight = picture.Height;
    h.biBitCount = 24;
    const std::int64_t rowSize = DibRowSize(h.biWidth, 24);
    h.biSizeImage = static_cast<std::uint32_t>(rowSize * h.biHeight);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(FILE_HEADER_SIZE + INFO_HEADER_SIZE + h.biSizeImage);
    bytes.push_back('B');
    bytes.push_back('M');
    Put32(bytes, static_cast<std::uint32_t>(FILE_HEADER_SIZE + INFO_HEADER_SIZE + h.biSizeImage));
    Put32(bytes, 0);
    // The pixels start at byte 54, right after the two headers, since this 24-bit file has no
    // colour table. A picture of 2 x 2 has rows of 8 bytes and a file of 70.
    Put32(bytes, static_cast<std::uint32_t>(FILE_HEADER_SIZE + INFO_HEADER_SIZE));
    WriteInfoHeader(bytes, h);
    // The height was written as positive, so the last row goes out first.
    for (std::int32_t y = picture.Height - 1; y >= 0; --y) {
        const std::uint8_t* rgb = picture.Pixels.data() + static_cast<std::size_t>(y) * picture.Width * 3;
        for (std::int32_t x = 0; x < picture.Width; ++x, rgb += 3) {
            bytes.push_back(rgb[2]);
            bytes.push_back(rgb[1]);
            bytes.push_back(rgb[0]);
        }
        for (std::int64_t pad = picture.Width * 3; pad < rowSize; ++pad) bytes.push_back(0);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error shows in the state returned next; a failed
    // open shows there too.
    file.close();
    return static_cast<bool>(file);
}

int ScanReductionPercent(std::int32_t width, std::int32_t height, int screenBits) {
    // The product is formed in 64 bits, as the bytes of a large scan can exceed 32.
    const std::int64_t size = static_cast<std::int64_t>(width) * height * screenBits / 8;
    if (size <= SCAN_SCREEN_BYTES_MAX) return 0;
    // (size - limit) x 100 / size, a half rounded up, as MulDiv does.
    const std::int64_t excess = (size - SCAN_SCREEN_BYTES_MAX) * 100;
    // The added 1 makes the result at least 1 for any size over the limit. At twice the limit the
    // rounded share is 50, and 51 is returned.
    return static_cast<int>((2 * excess + size) / (2 * size)) + 1;
}

}  // namespace kx
