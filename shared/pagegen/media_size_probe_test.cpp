#include "pagegen/media_size_probe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "pagegen/hostile_jpeg_test_support.h"
#include "pagegen/test_folder.h"
#include "text/cp932.h"

namespace kx {
namespace {

constexpr PixelSize kNone{-1, -1};

std::string Le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
std::string Le32(std::uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }
std::string Be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16 & 0xFF), static_cast<char>(v >> 8 & 0xFF),
            static_cast<char>(v & 0xFF)};
}

/// A grey JPEG of the given size, written by libjpeg.
std::string MakeJpeg(int width, int height) { return test::OneColourJpeg(width, height, {128}); }

std::string MakeGif(unsigned width, unsigned height) {
    return "GIF89a" + Le16(width) + Le16(height) + std::string("\x00\x00\x00", 3) + ";";
}

std::string MakePng(std::uint32_t width, std::uint32_t height) {
    return std::string("\x89PNG\r\n\x1A\n", 8) + Be32(13) + "IHDR" + Be32(width) + Be32(height) +
           std::string("\x08\x02\x00\x00\x00", 5) + Be32(0) + Be32(0) + "IEND" + Be32(0xAE426082);
}

std::string MakeBmp(std::int32_t width, std::int32_t height) {
    std::string info = Le32(40) + Le32(static_cast<std::uint32_t>(width)) +
                       Le32(static_cast<std::uint32_t>(height)) + Le16(1) + Le16(24);
    info.resize(40, '\0');
    return "BM" + Le32(54 + 4) + Le32(0) + Le32(54) + info + std::string(4, '\0');
}

/// An AVI file: RIFF "AVI ", the header list with its main header, then chunks in between.
std::string MakeAvi(std::uint32_t width, std::uint32_t height, const std::string& beforeHeaderList = "",
                    std::uint32_t mainHeaderSize = 56) {
    std::string mainHeader = Le32(33333) + std::string(28, '\0') + Le32(width) + Le32(height);
    mainHeader.resize(56, '\0');
    mainHeader.resize(std::min<std::size_t>(mainHeaderSize, mainHeader.size()));
    const std::string avih = "avih" + Le32(mainHeaderSize) + mainHeader;
    const std::string hdrl = "LIST" + Le32(static_cast<std::uint32_t>(4 + avih.size())) + "hdrl" + avih;
    const std::string movi = "LIST" + Le32(4) + "movi";
    const std::string body = "AVI " + beforeHeaderList + hdrl + movi;
    return "RIFF" + Le32(static_cast<std::uint32_t>(body.size())) + body;
}

PixelSize Probe(const TestFolder& folder, std::string_view name, std::string_view bytes) {
    return CMediaSizeProbe::GetMediaSize(folder.Write(name, bytes));
}

TEST(MediaSizeProbe, ReadsTheSizeOfEachFormatByItsContents) {
    TestFolder folder;
    std::string gif10 = MakeGif(17, 300);
    gif10.resize(10);
    std::string coreBmp = "BM" + Le32(0) + Le32(0) + Le32(26) + Le32(12) + Le16(33) + Le16(44) + Le16(1) +
                          Le16(24) + std::string(40, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        PixelSize size;
    };
    const Case cases[] = {
        {"photo.jpg", MakeJpeg(33, 17), {33, 17}},
        {"wide.jpeg", MakeJpeg(320, 8), {320, 8}},
        {"gif_named.jpg", MakeGif(320, 200), {320, 200}},
        {"ten_bytes.gif", gif10, {17, 300}},
        {"big.png", MakePng(640, 480), {640, 480}},
        {"small.png", MakePng(256, 100), {256, 100}},
        {"picture.bmp", MakeBmp(40, 30), {40, 30}},
        {"top_down.bmp", MakeBmp(40, -30), {40, -30}},
        // An old-style 12-byte bitmap header: the 40 bytes are read all the same.
        {"core.bmp", coreBmp, {33 + 44 * 65536, 1 + 24 * 65536}},
        {"movie.avi", MakeAvi(160, 120), {160, 120}},
        {"junk_first.avi", MakeAvi(352, 240, "JUNK" + Le32(5) + "abcde" + std::string(1, '\0')), {352, 240}},
        {"no_extension", MakePng(1, 2), {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Probe(folder, c.name, c.bytes), c.size);
    }
}

TEST(MediaSizeProbe, DamagedAndUnknownFilesHaveNoSize) {
    TestFolder folder;
    std::string zeroWidthJpeg = MakeJpeg(33, 17);
    const std::size_t sof = zeroWidthJpeg.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    zeroWidthJpeg[sof + 7] = zeroWidthJpeg[sof + 8] = '\0';

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"text.txt", "just some text, not a picture\r\n"},
        {"empty.jpg", ""},
        {"zero_width.jpg", zeroWidthJpeg},
        {"soi_only.jpg", "\xFF\xD8"},
        {"zero_width.avi", MakeAvi(0, 120)},
        {"short_main_header.avi", MakeAvi(160, 120, "", 20)},
        {"main_header_past_list.avi", MakeAvi(160, 120, "", 400)},
        {"huge_chunk_first.avi", MakeAvi(160, 120, "JUNK" + Le32(0xFFFFFFF0))},
        {"wave.wav", "RIFF" + Le32(4) + "WAVE"},
        {"short.png", MakePng(640, 480).substr(0, 23)},
        {"short.bmp", MakeBmp(40, 30).substr(0, 53)},
        {"short.gif", MakeGif(320, 200).substr(0, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Probe(folder, c.name, c.bytes), kNone);
    }
}

TEST(MediaSizeProbe, FilesThatCannotBeReadHaveNoSize) {
    TestFolder folder;
    for (const std::string& path : {folder.PathText("missing.png"), folder.PathText(""),
                                   std::string("C:\\pictures\\a.png"), std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(CMediaSizeProbe::GetMediaSize(path), kNone);
    }
}

TEST(MediaSizeProbe, ReadsAJapaneseFileName) {
    TestFolder folder;
    EXPECT_EQ(Probe(folder, Cp932Literal(u8"図①.jpg"), MakeJpeg(21, 9)), (PixelSize{21, 9}));
}

TEST(MediaSizeProbe, EveryCutOfAFileBeforeTheEndOfItsHeadersHasNoSize) {
    TestFolder folder;
    const std::string jpeg = MakeJpeg(33, 17);
    const std::size_t scan = jpeg.find("\xFF\xDA");  // the headers end with the scan header
    ASSERT_NE(scan, std::string::npos);
    const std::size_t jpegHeaders = scan + 2 + (static_cast<unsigned char>(jpeg[scan + 2]) << 8 |
                                                static_cast<unsigned char>(jpeg[scan + 3]));
    struct Case {
        const char* name;
        std::string bytes;
        PixelSize size;
        std::size_t noneBelow;  // shorter cuts give no size
        std::size_t sizeFrom;   // longer cuts give the size; in between libjpeg may guess the rest
    };
    const Case cases[] = {
        {"cut.jpg", jpeg, {33, 17}, scan + 2, jpegHeaders},
        {"cut.gif", MakeGif(320, 200), {320, 200}, 10, 10},
        {"cut.png", MakePng(640, 480), {640, 480}, 24, 24},
        {"cut.bmp", MakeBmp(40, 30), {40, 30}, 54, 54},
        {"cut.avi", MakeAvi(160, 120), {160, 120}, 12 + 12 + 8 + 56, 12 + 12 + 8 + 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t length = 0; length <= c.bytes.size(); ++length) {
            const PixelSize size = Probe(folder, c.name, c.bytes.substr(0, length));
            if (length < c.noneBelow) {
                ASSERT_EQ(size, kNone) << "cut at " << length;
            } else if (length >= c.sizeFrom) {
                ASSERT_EQ(size, c.size) << "cut at " << length;
            } else {
                ASSERT_TRUE(size == kNone || size == c.size) << "cut at " << length;
            }
        }
    }
}

// A picture is taken within the picture reader's bounds: its sides, its pixels, and for a
// progressive JPEG the buffers of the whole picture that its file's size can account for. A
// small progressive file declaring 8192 x 8192 is refused although a real picture of those sides
// would do; a file whose size cannot be told is not a picture's business here.
TEST(MediaSizeProbe, APictureFitsWithinTheReadersBounds) {
    TestFolder folder;
    const std::string hostileProgressive = test::DeclaringSides(test::OneColourJpeg(16, 16, {200, 100, 50}, true), 8192, 8192);
    ASSERT_LT(hostileProgressive.size(), 1000u);
    struct Case {
        const char* name;
        std::string bytes;
        bool fits;
    };
    const Case cases[] = {
        {"baseline.jpg", MakeJpeg(33, 17), true},
        {"progressive.jpg", test::OneColourJpeg(64, 48, {200, 100, 50}, true), true},
        {"flat_progressive.jpg", test::OneColourJpeg(2048, 2048, {200, 100, 50}, true), true},
        {"cmyk_progressive.jpg", test::OneColourJpeg(40, 30, {200, 100, 255, 255}, true), true},
        {"small_progressive_8192.jpg", hostileProgressive, false},
        {"small_cmyk_progressive_4096.jpg",
         test::DeclaringSides(test::OneColourJpeg(16, 16, {200, 100, 255, 255}, true), 4096, 4096), false},
        // A baseline file is read row by row: its declared sides alone decide.
        {"small_baseline_8000.jpg", test::DeclaringSides(MakeJpeg(16, 16), 8000, 8000), true},
        {"small_baseline_9000.jpg", test::DeclaringSides(MakeJpeg(16, 16), 9000, 9000), false},
        {"tall.png", MakePng(100, 40000), false},
        {"square.png", MakePng(8192, 8192), true},
        {"past_pixels.png", MakePng(8193, 8192), false},
        {"huge.gif", MakeGif(65535, 65535), false},
        {"picture.gif", MakeGif(320, 200), true},
        {"top_down.bmp", MakeBmp(40, -30), true},
        {"top_down_huge.bmp", MakeBmp(20000, -20000), false},
        {"text.txt", "just some text, not a picture\r\n", true},
        {"movie.avi", MakeAvi(40000, 40000), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CMediaSizeProbe::PictureFits(folder.Write(c.name, c.bytes)), c.fits);
    }
    EXPECT_TRUE(CMediaSizeProbe::PictureFits(folder.PathText("missing.jpg")));
    EXPECT_TRUE(CMediaSizeProbe::PictureFits(""));
    const std::string name = Cp932Literal(u8"図①.jpg");
    const std::string path = folder.Write(name, hostileProgressive);
    EXPECT_FALSE(CMediaSizeProbe::PictureFits(path));
    EXPECT_NE(CMediaSizeProbe::PictureTooLargeMessage(path).find(path), std::string::npos);
}

// Telling whether a small progressive file declaring a huge picture fits claims little memory.
TEST(MediaSizeProbe, TellingThatAPictureDoesNotFitIsCheap) {
    TestFolder folder;
    const std::string path =
        folder.Write("declaring.jpg", test::DeclaringSides(test::OneColourJpeg(16, 16, {200, 100, 50}, true), 8192, 8192));
    EXPECT_EXIT(
        {
            test::ResetPeakMemory();
            const std::size_t before = test::PeakMemory();
            const bool fits = CMediaSizeProbe::PictureFits(path);
            std::exit(!fits && test::PeakMemory() - before < (std::size_t{32} << 20) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(MediaSizeProbe, SurvivesRandomDamageToTheHeaders) {
    TestFolder folder;
    std::mt19937 random(20240610);
    const std::string samples[] = {MakeJpeg(33, 17), MakeGif(320, 200), MakePng(640, 480), MakeBmp(40, 30),
                                   MakeAvi(160, 120, "JUNK" + Le32(2) + "ab")};
    for (const std::string& sample : samples) {
        for (int round = 0; round < 300; ++round) {
            std::string bytes = sample;
            const int changes = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < changes; ++i) {
                bytes[random() % std::min<std::size_t>(bytes.size(), 200)] = static_cast<char>(random());
            }
            (void)Probe(folder, "damaged", bytes);
            (void)CMediaSizeProbe::PictureFits(folder.Write("damaged", bytes));
        }
    }
}

}  // namespace
}  // namespace kx
