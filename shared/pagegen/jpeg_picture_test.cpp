// Reading a JPEG picture whole and writing one: the pixels come back, and a file that is not a
// sound JPEG (another format, cut short, damaged, with impossible sides) is refused, not read.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "pagegen/jpeg_header.h"
#include "pagegen/jpeg_picture.h"
#include "pagegen/test_folder.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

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

/// The offset of the frame header's height field (SOF0: marker, length, precision, height).
std::size_t FrameHeightAt(const std::string& jpeg) {
    const std::size_t marker = jpeg.find("\xFF\xC0");
    return marker == std::string::npos ? 0 : marker + 5;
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
