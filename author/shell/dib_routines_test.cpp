/*
 * Feeds the DIB functions files built byte by byte and compares the results with values worked out
 * by hand. Each format case is written to a run folder, loaded with LoadDibFile, checked through
 * GetDibHeader and GetColorTableSize, then turned into pixels by ConvertDibToRgb and compared as
 * text. Further tests send a picture out through WriteDibFile and back, cover the refusals of
 * loader and converter, and check ScanReductionPercent at and around its limit.
 */
#include "shell/dib_routines.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "shell/shell_test_support.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

void Add16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Add32(Bytes& b, std::uint32_t v) {
    // Lowest byte first, as a .bmp file stores its numbers: 0x00112233 becomes 33 22 11 00.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
/// A 40-byte header.
Bytes InfoHeader(std::int32_t width, std::int32_t height, unsigned bits, std::uint32_t compression,
                 std::uint32_t colorsUsed = 0) {
    Bytes b;
    Add32(b, 40);
    Add32(b, static_cast<std::uint32_t>(width));
    // The cast keeps the two's-complement bits, so a height of -1 is stored as FF FF FF FF and
    // reads back as negative.
    Add32(b, static_cast<std::uint32_t>(height));
    Add16(b, 1);
    Add16(b, bits);
    Add32(b, compression);
    for (int i = 0; i < 3; ++i) Add32(b, 0);
    Add32(b, colorsUsed);
    Add32(b, 0);
    return b;
}
/// "BM", the file size and the offset of the pixels in front of dib.
Bytes WithFileHeader(const Bytes& dib, std::uint32_t pixelOffset) {
    Bytes b{'B', 'M'};
    Add32(b, static_cast<std::uint32_t>(14 + dib.size()));
    Add32(b, 0);
    Add32(b, pixelOffset);
    b.insert(b.end(), dib.begin(), dib.end());
    return b;
}
fs::path WriteBytes(const fs::path& path, const Bytes& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are written
    // out before a caller opens the returned path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}
/// The picture's pixels as "r,g,b r,g,b ..." row by row, rows split by "|".
std::string Pixels(const RgbPicture& p) {
    std::string text;
    for (int y = 0; y < p.Height; ++y) {
        if (y > 0) text += "|";
        for (int x = 0; x < p.Width; ++x) {
            // Rows lie packed, 3 bytes a pixel without padding: in a picture 3 wide, pixel 1 of
            // row 1 starts at byte (1 x 3 + 1) x 3 = 12.
            const std::uint8_t* c = p.Pixels.data() + (static_cast<std::size_t>(y) * p.Width + x) * 3;
            if (x > 0) text += " ";
            text += std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
        }
    }
    return text;
}

struct DibCase {
    const char* name;
    Bytes file;
    std::string pixels;     ///< expected 24-bit pixels, rows from the top
    std::uint32_t tableSize;  ///< colour-table bytes of the loaded DIB
};

std::vector<DibCase> Cases() {
    std::vector<DibCase> cases;
    {  // 12-byte core header, 1 bit, two 3-byte colours; rows bottom first
        Bytes dib;
        Add32(dib, 12);
        Add16(dib, 3);
        Add16(dib, 2);
        Add16(dib, 1);
        Add16(dib, 1);
        // Entries are blue, green, red, so 00 00 FF is red at index 0 and FF 00 00 is blue at
        // index 1. Widened to 4 bytes each, they make the expected table of 8 bytes.
        for (std::uint8_t c : {0x00, 0x00, 0xFF, /* red */ 0xFF, 0x00, 0x00 /* blue */}) dib.push_back(c);
        // The top bit is the leftmost pixel. The first row stored, 010, is the bottom one: red,
        // blue, red; 101 above it gives blue, red, blue. Each row is filled up to 4 bytes.
        for (std::uint8_t r : {0b01000000, 0, 0, 0, 0b10100000, 0, 0, 0}) dib.push_back(r);
        cases.push_back({"core header", WithFileHeader(dib, 14 + 12 + 6), "0,0,255 255,0,0 0,0,255|255,0,0 0,0,255 255,0,0", 8});
    }
    {  // no file header: an 8-bit DIB from the first byte, top-down, 2 colours used
        Bytes dib = InfoHeader(2, -1, 8, BI_RGB, 2);
        for (std::uint8_t c : {10, 20, 30, 0, 40, 50, 60, 0}) dib.push_back(c);
        for (std::uint8_t p : {1, 0, 0, 0}) dib.push_back(p);
        cases.push_back({"no file header", dib, "60,50,40 30,20,10", 8});
    }
    {  // 16 bits with 5-6-5 masks, 3 pixels (a row of 8 bytes with its padding)
        Bytes dib = InfoHeader(3, 1, 16, BI_BITFIELDS);
        Add32(dib, 0xF800);
        Add32(dib, 0x07E0);
        Add32(dib, 0x001F);
        Add16(dib, 0xF800);
        Add16(dib, 0x07E0);
        Add16(dib, 0x001F);
        Add16(dib, 0xFFFF);  // padding
        // Full red is 31 x 8 = 248 and full green 63 x 4 = 252; neither is stretched to 255. The
        // table size of 12 is the three masks alone.
        cases.push_back({"16-bit masks", WithFileHeader(dib, 14 + 40 + 12), "248,0,0 0,252,0 0,0,248", 12});
    }
    {  // 16 bits plain (5-5-5) and 32 bits plain
        Bytes dib16 = InfoHeader(1, 1, 16, BI_RGB);
        Add16(dib16, 0x7C00);
        Add16(dib16, 0);
        cases.push_back({"16-bit plain", dib16, "248,0,0", 0});
        Bytes dib32 = InfoHeader(2, 1, 32, BI_RGB);
        Add32(dib32, 0x00112233);
        Add32(dib32, 0x00FFFFFF);
        cases.push_back({"32-bit plain", WithFileHeader(dib32, 54), "17,34,51 255,255,255", 0});
    }
    {  // 4 bits with an index beyond its two colours: black
        Bytes dib = InfoHeader(3, 1, 4, BI_RGB, 2);
        for (std::uint8_t c : {0, 0, 0, 0, 255, 255, 255, 0}) dib.push_back(c);
        // The high half of a byte is the left pixel, so 0x10 0x50 holds the indices 1, 0 and 5.
        for (std::uint8_t p : {0x10, 0x50, 0, 0}) dib.push_back(p);
        cases.push_back({"4-bit index past the table", dib, "255,255,255 0,0,0 0,0,0", 8});
    }
    return cases;
}

TEST(DibRoutines, ReadsEachHeaderAndPixelFormatInto24BitPixels) {
    testing::RunFolder folder("dib");
    for (const DibCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::optional<PackedDib> dib = LoadDibFile(WriteBytes(folder.Path() / "p.bmp", c.file));
        ASSERT_TRUE(dib.has_value());
        const std::optional<DibHeader> header = GetDibHeader(*dib);
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->biSize, 40u);
        EXPECT_EQ(GetColorTableSize(*header), c.tableSize);
        RgbPicture picture;
        ASSERT_TRUE(ConvertDibToRgb(*dib, picture));
        EXPECT_EQ(Pixels(picture), c.pixels);
    }
}

TEST(DibRoutines, WrittenPictureReadsBackWithItsPaddedRows) {
    testing::RunFolder folder("dib");
    RgbPicture picture;
    picture.Width = 3;  // 9 bytes a row: 3 bytes of padding
    picture.Height = 2;
    picture.Pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    const fs::path file = folder.Path() / "scan.bmp";
    ASSERT_TRUE(WriteDibFile(file, picture));
    EXPECT_EQ(fs::file_size(file), 14u + 40u + 2u * 12u);
    const std::optional<PackedDib> dib = LoadDibFile(file);
    ASSERT_TRUE(dib.has_value());
    RgbPicture back;
    ASSERT_TRUE(ConvertDibToRgb(*dib, back));
    EXPECT_EQ(Pixels(back), Pixels(picture));
    // Two by two pixels need 12 bytes and only 3 are given, so the writer has to refuse.
    EXPECT_FALSE(WriteDibFile(file, RgbPicture{2, 2, {1, 2, 3}}));
}

TEST(DibRoutines, RefusesMissingShortOddAndCompressedDibs) {
    testing::RunFolder folder("dib");
    EXPECT_FALSE(LoadDibFile(folder.Path() / "missing.bmp").has_value());
    Bytes shortPixels = InfoHeader(4, 4, 24, BI_RGB);
    shortPixels.resize(shortPixels.size() + 47);  // one byte short of 4 rows of 12
    EXPECT_FALSE(LoadDibFile(WriteBytes(folder.Path() / "short.bmp", WithFileHeader(shortPixels, 54))).has_value());
    Bytes oddHeader = InfoHeader(1, 1, 24, BI_RGB);
    oddHeader[0] = 64;
    // Enough bytes follow for a 64-byte header and its pixel, so the refusal comes from the header
    // size and not from a short file.
    oddHeader.resize(oddHeader.size() + 64);
    EXPECT_FALSE(LoadDibFile(WriteBytes(folder.Path() / "odd.bmp", oddHeader)).has_value());
    EXPECT_FALSE(LoadDibFile(WriteBytes(folder.Path() / "tiny.bmp", Bytes{'B', 'M', 1, 2})).has_value());

    Bytes rle = InfoHeader(2, 1, 8, BI_RLE8);
    // Without a used-colour count an 8-bit DIB has 2^8 = 256 entries of 4 bytes. The block
    // therefore loads, and it is ConvertDibToRgb that refuses it.
    rle.resize(rle.size() + 256 * 4 + 4);
    const std::optional<PackedDib> compressed = LoadDibFile(WriteBytes(folder.Path() / "rle.bmp", rle));
    ASSERT_TRUE(compressed.has_value());
    RgbPicture untouched{1, 1, {9, 9, 9}};
    EXPECT_FALSE(ConvertDibToRgb(*compressed, untouched));
    EXPECT_EQ(untouched.Pixels, (std::vector<unsigned char>{9, 9, 9}));
}

TEST(DibRoutines, ScannedPageLargerThanTheScreenLimitAsksForAReduction) {
    const struct {
        std::int32_t width, height;
        int bits;
        int percent;
    } cases[] = {{3000, 2000, 32, 33},  // 24 000 000 bytes: 31.73 % over, rounded to 32, plus 1
                 {2560, 1600, 32, 0},   // exactly 16 384 000 bytes
                 {2560, 1601, 32, 1},
                 {3000, 2000, 16, 0}};
    // The third case takes 16 394 240 bytes, 10 240 over the limit. That is 0.06 % and rounds to
    // 0; the added 1 keeps the answer apart from 0, which means that the page fits.
    for (const auto& c : cases) {
        EXPECT_EQ(ScanReductionPercent(c.width, c.height, c.bits), c.percent) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace kx
