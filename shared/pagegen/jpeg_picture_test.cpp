// Reading a JPEG picture whole and writing one: the pixels come back, and a file that is not a
// sound JPEG (another format, cut short, damaged, with impossible sides) is refused, not read.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pagegen/jpeg_header.h"
#include "pagegen/hostile_jpeg_test_support.h"
#include "pagegen/jpeg_picture.h"
#include "pagegen/test_folder.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::DeclaringSides;
using test::FrameHeightAt;
using test::LimitDataMemory;
using test::OneColourJpeg;
using test::PeakMemory;
using test::ResetPeakMemory;

/// A picture of two halves: red on the left, blue on the right.
RgbPicture TwoColours(int width, int height) {
    RgbPicture picture;
    picture.Width = width;
    picture.Height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool left = x < width / 2;
            picture.Pixels.insert(picture.Pixels.end(), {static_cast<unsigned char>(left ? 250 : 0), 0,
                                                         static_cast<unsigned char>(left ? 0 : 250)});
        }
    }
    return picture;
}

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(JpegPicture, WrittenPictureReadsBackWithItsSidesAndColours) {
    TestFolder folder;
    const fs::path file = folder.Path() / "figure.jpg";
    ASSERT_TRUE(WriteJpegPicture(file, TwoColours(40, 30)));
    EXPECT_FALSE(fs::exists(folder.Path() / "figure.jpg.tmp"));
    RgbPicture read;
    ASSERT_TRUE(ReadJpegPicture(file, read));
    EXPECT_EQ(read.Width, 40);
    EXPECT_EQ(read.Height, 30);
    ASSERT_EQ(read.Pixels.size(), 40u * 30u * 3u);
    // Quality 100: the colours stay close; left red, right blue.
    const unsigned char* left = &read.Pixels[(15 * 40 + 5) * 3];
    const unsigned char* right = &read.Pixels[(15 * 40 + 35) * 3];
    EXPECT_GT(left[0], 200);
    EXPECT_LT(left[2], 50);
    EXPECT_LT(right[0], 50);
    EXPECT_GT(right[2], 200);
}

TEST(JpegPicture, UnsoundFilesAreRefusedAndLeaveThePictureAsItWas) {
    TestFolder folder;
    const fs::path good = folder.Path() / "good.jpg";
    ASSERT_TRUE(WriteJpegPicture(good, TwoColours(64, 48)));
    const std::string jpeg = Bytes(good);
    ASSERT_GT(FrameHeightAt(jpeg), 0u);

    std::string zeroHeight = jpeg;
    zeroHeight[FrameHeightAt(jpeg)] = 0;
    zeroHeight[FrameHeightAt(jpeg) + 1] = 0;
    std::string hugeWidth = jpeg;  // width 40000, above the 32767 we take
    hugeWidth[FrameHeightAt(jpeg) + 2] = static_cast<char>(40000 >> 8);
    hugeWidth[FrameHeightAt(jpeg) + 3] = static_cast<char>(40000 & 0xFF);
    std::string scrambled = jpeg;
    for (std::size_t i = scrambled.size() / 2; i < scrambled.size() - 2; i += 7) scrambled[i] = '\xFF';

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"a PNG named .jpg", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"text", "not a picture at all"},
        {"cut after the headers", jpeg.substr(0, jpeg.size() / 3)},
        {"cut inside the headers", jpeg.substr(0, 30)},
        {"zero height", zeroHeight},
        {"width above 32767", hugeWidth},
        {"scrambled scan", scrambled},
    };
    for (const auto& c : cases) {
        const fs::path file = folder.Path() / "bad.jpg";
        Put(file, c.bytes);
        RgbPicture picture;
        picture.Width = 7;
        EXPECT_FALSE(ReadJpegPicture(file, picture)) << c.name;
        EXPECT_EQ(picture.Width, 7) << c.name;
        EXPECT_TRUE(picture.Pixels.empty()) << c.name;
    }
    RgbPicture picture;
    EXPECT_FALSE(ReadJpegPicture(folder.Path() / "missing.jpg", picture));
}

// A small file that declares a huge picture claims memory only for the rows it really holds,
// and one of more pixels than we take is refused before any: reading it fails, and never ends
// the program, even where memory is short.
TEST(JpegPicture, ASmallFileDeclaringAHugePictureIsRefusedWithoutClaimingIt) {
    TestFolder folder;
    const fs::path good = folder.Path() / "small.jpg";
    ASSERT_TRUE(WriteJpegPicture(good, TwoColours(16, 16)));
    const std::string jpeg = Bytes(good);
    ASSERT_GT(FrameHeightAt(jpeg), 0u);
    const struct {
        const char* name;
        int width, height;
    } cases[] = {
        {"32767 x 32767, 3 GB of pixels", 32767, 32767},
        {"8000 x 8000, within the pixel bound", 8000, 8000},
        {"9000 x 9000, past the pixel bound", 9000, 9000},
    };
    for (const auto& c : cases) {
        const fs::path file = folder.Path() / "declaring.jpg";
        Put(file, DeclaringSides(jpeg, c.width, c.height));
        ASSERT_LT(fs::file_size(file), 2000u);
        EXPECT_EXIT(
            {
                LimitDataMemory(std::size_t{64} << 20);
                RgbPicture picture;
                std::exit(ReadJpegPicture(file, picture) ? 2 : 0);
            },
            ::testing::ExitedWithCode(0), "")
            << c.name;
    }
}

// A progressive file (and a multi-scan one) needs buffers for the whole picture before its
// first row: a small one that declares a huge picture is refused at little cost, whether its
// colours are YCbCr or CMYK. The cost is measured as the most memory the reading held.
TEST(JpegPicture, ASmallProgressiveFileDeclaringAHugePictureIsRefusedCheaply) {
    TestFolder folder;
    const struct {
        const char* name;
        std::vector<JSAMPLE> pixel;
    } cases[] = {{"colour", {200, 100, 50}}, {"CMYK", {200, 100, 255, 255}}};
    for (const auto& c : cases) {
        const std::string jpeg = DeclaringSides(OneColourJpeg(16, 16, c.pixel, true), 8192, 8192);
        ASSERT_GT(FrameHeightAt(jpeg), 0u) << c.name;
        ASSERT_LT(jpeg.size(), 2000u) << c.name;
        const fs::path file = folder.Path() / "declaring.jpg";
        Put(file, jpeg);
        EXPECT_EXIT(
            {
                ResetPeakMemory();
                const std::size_t before = PeakMemory();
                RgbPicture picture;
                const bool read = ReadJpegPicture(file, picture);
                const std::size_t grew = PeakMemory() - before;
                std::fprintf(stderr, "read %d, held %zu MB more\n", read ? 1 : 0, grew >> 20);
                std::exit(!read && grew < (std::size_t{32} << 20) ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.name;
    }
}

// Progressive files of their real size read whole, a flat one whose file is small for its
// picture (a bit or two a block) among them, and so do CMYK ones.
TEST(JpegPicture, ProgressiveAndCmykFilesReadWhole) {
    TestFolder folder;
    // CMYK as Adobe stores it (255 - ink): 200, 100, 255 with no black is red 200, green 100,
    // blue 255.
    const struct {
        const char* name;
        int width, height;
        std::vector<JSAMPLE> pixel;
        bool progressive;
        int red, green, blue;
    } cases[] = {
        {"progressive colour", 64, 48, {200, 100, 50}, true, 200, 100, 50},
        {"flat progressive 2048 x 2048", 2048, 2048, {200, 100, 50}, true, 200, 100, 50},
        {"progressive CMYK", 40, 30, {200, 100, 255, 255}, true, 200, 100, 255},
        {"baseline CMYK", 40, 30, {200, 100, 255, 255}, false, 200, 100, 255},
    };
    for (const auto& c : cases) {
        const fs::path file = folder.Path() / "picture.jpg";
        Put(file, OneColourJpeg(c.width, c.height, c.pixel, c.progressive));
        RgbPicture picture;
        ASSERT_TRUE(ReadJpegPicture(file, picture)) << c.name << ", " << fs::file_size(file) << " bytes";
        EXPECT_EQ(picture.Width, c.width) << c.name;
        EXPECT_EQ(picture.Height, c.height) << c.name;
        const unsigned char* middle =
            &picture.Pixels[(static_cast<std::size_t>(c.height / 2) * c.width + c.width / 2) * 3];
        EXPECT_NEAR(middle[0], c.red, 4) << c.name;
        EXPECT_NEAR(middle[1], c.green, 4) << c.name;
        EXPECT_NEAR(middle[2], c.blue, 4) << c.name;
    }
}

/// A picture of four quarters: red at the top left, blue at the top right, green at the bottom
/// left, white at the bottom right.
RgbPicture FourQuarters(int width, int height) {
    RgbPicture picture;
    picture.Width = width;
    picture.Height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool left = x < width / 2, top = y < height / 2;
            const unsigned char on = 250;
            picture.Pixels.insert(picture.Pixels.end(), {static_cast<unsigned char>(left == top ? on : 0),
                                                         static_cast<unsigned char>(!top ? on : 0),
                                                         static_cast<unsigned char>(!left ? on : 0)});
        }
    }
    return picture;
}

/// The quarter's colour at (x, y) of the picture: 'R', 'B', 'G', 'W' or '?'.
char QuarterColour(const RgbPicture& picture, int x, int y) {
    const unsigned char* pixel = &picture.Pixels[(static_cast<std::size_t>(y) * picture.Width + x) * 3];
    const auto on = [](unsigned char value) { return value > 200 ? 1 : value < 50 ? 0 : -1; };
    const int r = on(pixel[0]), g = on(pixel[1]), b = on(pixel[2]);
    if (r == 1 && g == 0 && b == 0) return 'R';
    if (r == 0 && g == 0 && b == 1) return 'B';
    if (r == 0 && g == 1 && b == 0) return 'G';
    if (r == 1 && g == 1 && b == 1) return 'W';
    return '?';
}

// The click-area dialog draws its areas on the picture as the page shows it: a browser turns a
// JPEG as its EXIF orientation says, and so does the reader.
TEST(JpegPicture, APictureIsReadTurnedAsItsExifOrientationShowsIt) {
    TestFolder folder;
    const fs::path plain = folder.Path() / "plain.jpg";
    ASSERT_TRUE(WriteJpegPicture(plain, FourQuarters(64, 32)));
    const std::string stored = Bytes(plain);
    RgbPicture check;
    ASSERT_TRUE(ReadJpegPicture(plain, check));
    ASSERT_EQ(QuarterColour(check, 16, 8), 'R');
    ASSERT_EQ(QuarterColour(check, 48, 8), 'B');
    ASSERT_EQ(QuarterColour(check, 16, 24), 'G');
    ASSERT_EQ(QuarterColour(check, 48, 24), 'W');
    // The colours of the shown picture's four quarters: top left, top right, bottom left,
    // bottom right.
    const char* const shown[] = {"", "RBGW", "BRWG", "WGBR", "GWRB", "RGBW", "GRWB", "WBGR", "BWRG"};
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const fs::path file = folder.Path() / "turned.jpg";
        Put(file, test::WithExifOrientation(stored, orientation, orientation % 2 == 0));
        RgbPicture picture;
        ASSERT_TRUE(ReadJpegPicture(file, picture));
        const bool swapped = orientation >= 5;
        ASSERT_EQ(picture.Width, swapped ? 32 : 64);
        ASSERT_EQ(picture.Height, swapped ? 64 : 32);
        ASSERT_EQ(picture.Pixels.size(), 64u * 32u * 3u);
        const int w = picture.Width, h = picture.Height;
        const std::string quarters = {QuarterColour(picture, w / 4, h / 4), QuarterColour(picture, 3 * w / 4, h / 4),
                                      QuarterColour(picture, w / 4, 3 * h / 4),
                                      QuarterColour(picture, 3 * w / 4, 3 * h / 4)};
        EXPECT_EQ(quarters, shown[orientation]);
        std::int32_t width = 0, height = 0;
        ASSERT_TRUE(ReadJpegSize(file, width, height));
        EXPECT_EQ(width, w);
        EXPECT_EQ(height, h);
    }
}

TEST(JpegPicture, PixelsThatDoNotMatchTheSidesAreNotWritten) {
    TestFolder folder;
    const fs::path file = folder.Path() / "out.jpg";
    RgbPicture picture = TwoColours(10, 10);
    picture.Pixels.pop_back();
    EXPECT_FALSE(WriteJpegPicture(file, picture));
    picture = TwoColours(10, 10);
    picture.Width = 0;
    EXPECT_FALSE(WriteJpegPicture(file, picture));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

}  // namespace
}  // namespace kx
