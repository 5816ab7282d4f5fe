#include "pagegen/media_size_probe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <ostream>
#include <vector>

#include "pagegen/hostile_jpeg_test_support.h"
#include "pagegen/test_folder.h"
#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {

void PrintTo(const PixelSize& size, std::ostream* out) { *out << size.Width << " x " << size.Height; }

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

/// A GIF whose screen is width x height, with a global colour table of 4 colours, two
/// extensions and a first frame of frameWidth x frameHeight at (left, top).
std::string MakeGifWithFrame(unsigned width, unsigned height, unsigned left, unsigned top, unsigned frameWidth,
                             unsigned frameHeight) {
    return "GIF89a" + Le16(width) + Le16(height) + std::string("\x81\x00\x00", 3) + std::string(12, '\x7F') +
           std::string("\x21\xF9\x04\x00\x00\x00\x00\x00", 8) + std::string("\x21\xFE\x03" "abc" "\x02" "de" "\x00", 10) + "," +
           Le16(left) + Le16(top) + Le16(frameWidth) + Le16(frameHeight) + std::string("\x00\x02\x02\x44\x01\x00;", 7);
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

/// An old-style (OS/2) bitmap of width x height, 24 bits a pixel: a 12-byte header with 16-bit
/// sides, as image editors still write it; its rows only for small pictures.
std::string MakeCoreBmp(unsigned width, unsigned height) {
    const std::size_t rows = width * height <= 1u << 20 ? (width * 3 + 3) / 4 * 4 * height : 0;
    return "BM" + Le32(static_cast<std::uint32_t>(26 + rows)) + Le32(0) + Le32(26) + Le32(12) + Le16(width) +
           Le16(height) + Le16(1) + Le16(24) + std::string(rows, '\x40');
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

std::string Le24(std::uint32_t v) { return Le16(v & 0xFFFF) + std::string(1, static_cast<char>(v >> 16 & 0xFF)); }

/// A RIFF WebP file whose first chunk is chunk with data.
std::string MakeWebPChunk(const std::string& chunk, const std::string& data) {
    const std::string body = "WEBP" + chunk + Le32(static_cast<std::uint32_t>(data.size())) + data;
    return "RIFF" + Le32(static_cast<std::uint32_t>(body.size())) + body;
}

std::string MakeLosslessWebP(std::uint32_t width, std::uint32_t height) { return test::LosslessWebPDeclaring(width, height); }

/// A lossy WebP declaring width x height (up to 16383 each).
std::string MakeLossyWebP(std::uint32_t width, std::uint32_t height) {
    return MakeWebPChunk("VP8 ", std::string("\x10\x02\x00\x9D\x01\x2A", 6) + Le16(width) + Le16(height) +
                                     std::string(20, '\0'));
}

/// An extended WebP whose canvas is width x height (up to 2^24 each).
std::string MakeExtendedWebP(std::uint32_t width, std::uint32_t height) {
    return MakeWebPChunk("VP8X", Le32(0x10) + Le24(width - 1) + Le24(height - 1));
}

std::string Box(const std::string& type, const std::string& contents) {
    return Be32(static_cast<std::uint32_t>(8 + contents.size())) + type + contents;
}

/// An AVIF file (or another ISO picture file, by its brands) whose pictures declare sides
/// (width, height each) in image spatial extents properties; the media data after them.
std::string MakeIsoPicture(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& sides,
                           const std::string& brands = "avifmif1miaf") {
    std::string properties;
    for (const auto& [width, height] : sides) properties += Box("ispe", Be32(0) + Be32(width) + Be32(height));
    properties += Box("pixi", Be32(0) + "\x03\x08\x08\x08");
    const std::string meta = Box("meta", Be32(0) + Box("hdlr", Be32(0) + Be32(0) + "pict" + std::string(13, '\0')) +
                                             Box("iprp", Box("ipco", properties)));
    return Box("ftyp", brands.substr(0, 4) + Be32(0) + brands) + meta + Box("mdat", std::string(64, '\x55'));
}

/// An icon file of one picture: a PNG file of pngWidth x pngHeight, listed as width x height.
std::string MakeIcon(unsigned width, unsigned height, std::uint32_t pngWidth, std::uint32_t pngHeight) {
    const std::string png = MakePng(pngWidth, pngHeight);
    return Le16(0) + Le16(1) + Le16(1) + std::string{static_cast<char>(width & 0xFF), static_cast<char>(height & 0xFF)} +
           std::string(2, '\0') + Le16(1) + Le16(32) + Le32(static_cast<std::uint32_t>(png.size())) + Le32(22) + png;
}

/// A cursor file of one bitmap of width x height (its header counts the mask's rows too).
std::string MakeCursor(unsigned listedSide, std::int32_t width, std::int32_t height) {
    std::string bitmap = Le32(40) + Le32(static_cast<std::uint32_t>(width)) + Le32(static_cast<std::uint32_t>(2 * height)) +
                         Le16(1) + Le16(32);
    bitmap.resize(40 + 16, '\0');
    return Le16(0) + Le16(2) + Le16(1) + std::string(2, static_cast<char>(listedSide & 0xFF)) + std::string(2, '\0') +
           Le16(0) + Le16(0) + Le32(static_cast<std::uint32_t>(bitmap.size())) + Le32(22) + bitmap;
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
    std::string tinyCoreBmp = MakeCoreBmp(1, 1);
    ASSERT_LT(tinyCoreBmp.size(), 54u);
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
        // An old-style (OS/2) 12-byte bitmap header holds 16-bit sides.
        {"core.bmp", coreBmp, {33, 44}},
        {"os2.bmp", MakeCoreBmp(120, 80), {120, 80}},
        {"os2_tiny.bmp", tinyCoreBmp, {1, 1}},
        {"os2_widest.bmp", MakeCoreBmp(65535, 2), {65535, 2}},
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

/// The offset just past the JPEG segment whose marker is the second byte of marker; 0 if none.
std::size_t SegmentEnd(const std::string& jpeg, const char* marker) {
    const std::size_t at = jpeg.find(std::string("\xFF", 1) + marker);
    if (at == std::string::npos) return 0;
    return at + 2 + (static_cast<std::size_t>(static_cast<unsigned char>(jpeg[at + 2])) << 8 |
                     static_cast<unsigned char>(jpeg[at + 3]));
}

// A picture file that ends before its sides (one still being copied may grow to any size, a cut
// one cannot be measured) is refused with its own message; from the length where its sides are
// whole, it is judged by them. Every cut of each format is tried.
TEST(MediaSizeProbe, APictureCutShortBeforeItsSidesIsRefused) {
    TestFolder folder;
    const std::string jpeg = MakeJpeg(33, 17);
    const std::string progressive = test::OneColourJpeg(64, 48, {200, 100, 50}, true);
    const std::string exifJpeg = test::WithExifOrientation(MakeJpeg(33, 17), 6);
    const std::string gifFrame = MakeGifWithFrame(1, 1, 100, 100, 640, 480);
    const std::string iso = MakeIsoPicture({{640, 480}});
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t refusedBelow;  // every cut shorter than this is refused
        std::size_t fitsFrom;      // every cut from this length on fits; in between either
    };
    const Case cases[] = {
        // The frame header holds the sides; libjpeg reads on to the scan, and may make up the
        // rest of a cut scan header.
        {"cut.jpg", jpeg, SegmentEnd(jpeg, "\xC0"), SegmentEnd(jpeg, "\xDA")},
        {"cut_progressive.jpg", progressive, SegmentEnd(progressive, "\xC2"), SegmentEnd(progressive, "\xDA")},
        {"cut_exif.jpg", exifJpeg, SegmentEnd(exifJpeg, "\xC0"), SegmentEnd(exifJpeg, "\xDA")},
        {"cut.png", MakePng(640, 480), 24, 24},
        {"cut.gif", MakeGif(320, 200), 14, 14},
        {"cut_frame.gif", gifFrame, gifFrame.find(',') + 9, gifFrame.find(',') + 9},
        {"cut.bmp", MakeBmp(40, 30), 54, 54},
        {"cut_os2.bmp", MakeCoreBmp(120, 80), 26, 26},
        {"cut_lossless.webp", MakeLosslessWebP(16, 16), 25, 25},
        {"cut_lossy.webp", MakeLossyWebP(640, 480), 30, 30},
        {"cut_extended.webp", MakeExtendedWebP(400, 300), 30, 30},
        // An AVIF file is told by the "ftyp" after its first box's size (a file that ends before
        // it cannot be told from any other); its sides are known once its whole meta box is read.
        {"cut.avif", iso, iso.find("mdat") - 4, iso.find("mdat") - 4},
        {"cut.ico", MakeIcon(32, 32, 32, 32), 22 + 24, 22 + 24},
        {"cut.cur", MakeCursor(32, 32, 32), 22 + 12, 22 + 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.refusedBelow, 4u);
        ASSERT_LE(c.refusedBelow, c.fitsFrom);
        ASSERT_LE(c.fitsFrom, c.bytes.size());
        // Every cut up to a few bytes past where the sides are whole, then the whole file.
        for (std::size_t length = c.name == std::string("cut.avif") ? 8 : 1; length <= c.bytes.size();
             length = length >= c.fitsFrom + 4 && length < c.bytes.size() ? c.bytes.size() : length + 1) {
            const PictureJudgement judged = CMediaSizeProbe::JudgePicture(folder.Write(c.name, c.bytes.substr(0, length)));
            if (length < c.refusedBelow) {
                ASSERT_EQ(judged, PictureJudgement::SidesNotRead) << "cut at " << length;
            } else if (length >= c.fitsFrom) {
                ASSERT_EQ(judged, PictureJudgement::Fits) << "cut at " << length;
            } else {
                ASSERT_NE(judged, PictureJudgement::TooLarge) << "cut at " << length;
            }
        }
    }

    // A PNG cut right after the width of 40000 it declares is refused for its cut, and with its
    // height there for its size; each message names the file.
    const std::string wide = MakePng(40000, 100);
    const std::string name = Cp932Literal(u8"図①.png");
    std::string path = folder.Write(name, wide.substr(0, 20));
    EXPECT_EQ(CMediaSizeProbe::JudgePicture(path), PictureJudgement::SidesNotRead);
    EXPECT_FALSE(CMediaSizeProbe::PictureFits(path));
    EXPECT_NE(CMediaSizeProbe::PictureSidesNotReadMessage(path).find(path), std::string::npos);
    path = folder.Write(name, wide.substr(0, 24));
    EXPECT_EQ(CMediaSizeProbe::JudgePicture(path), PictureJudgement::TooLarge);
    // An empty file is no picture of any kind, nor is a file that is none of them.
    EXPECT_EQ(CMediaSizeProbe::JudgePicture(folder.Write("empty.png", "")), PictureJudgement::Fits);
    EXPECT_EQ(CMediaSizeProbe::JudgePicture(folder.Write("note.txt", "a note")), PictureJudgement::Fits);
    EXPECT_EQ(CMediaSizeProbe::JudgePicture(folder.Write("sound.wav", "RIFF" + Le32(4) + "WAVE")), PictureJudgement::Fits);
    EXPECT_EQ(CMediaSizeProbe::JudgePicture(folder.Write("movie.mp4", MakeIsoPicture({{64, 64}}, "isommp41"))),
              PictureJudgement::Fits);
    // A JPEG whose headers cannot be read is no picture whose sides are known.
    std::string damaged = jpeg;
    damaged[SegmentEnd(jpeg, "\xC0") - 4] = '\x02';  // two components in a frame header of one
    EXPECT_EQ(CMediaSizeProbe::JudgePicture(folder.Write("damaged.jpg", damaged)), PictureJudgement::SidesNotRead);
}

/// A JPEG file of 120 x 80 stored pixels with APP1 segments before its own, and the sides the
/// browser shows it with.
struct ExifCase {
    std::string name;
    std::string segments;
    PixelSize shown;
};

/// How browsers read the orientation of a JPEG file: from the first APP1 segment that starts
/// "Exif", a zero byte and one more byte of any value, alone; from the first SHORT orientation
/// tag of 1 to 8 in its first directory. Every case is shown in headless Chromium too
/// (pagegen_browser_exif_sides), which must show the sides given here.
std::vector<ExifCase> ExifCases() {
    using test::ExifEntry;
    using test::ExifSegment;
    constexpr PixelSize stored{120, 80};
    constexpr PixelSize turned{80, 120};
    std::vector<ExifCase> cases;
    for (const bool bigEndian : {true, false}) {
        for (std::uint32_t orientation = 1; orientation <= 8; ++orientation) {
            cases.push_back({std::string("orientation_") + std::to_string(orientation) + (bigEndian ? "_mm" : "_ii"),
                             ExifSegment({{0x0112, 3, 1, orientation}}, bigEndian), orientation >= 5 ? turned : stored});
        }
    }
    const ExifEntry six{0x0112, 3, 1, 6};
    const ExifEntry maker{0x010F, 2, 4, 0};
    const std::string xmp = std::string("\xFF\xE1", 2) + Be32(2 + 29 + 4).substr(2) + "http://ns.adobe.com/xap/1.0/" +
                            std::string(1, '\0') + "<x/>";
    /// The segment with the fill byte after "Exif\0" set to fill.
    const auto filled = [](std::string segment, char fill) { return segment.replace(4 + 5, 1, 1, fill); };
    const auto segment = [](const std::string& data) {
        return std::string("\xFF\xE1", 2) + Be32(static_cast<std::uint32_t>(data.size() + 2)).substr(2) + data;
    };
    const std::vector<ExifCase> more = {
        {"other_tags_first", ExifSegment({maker, {0x0110, 2, 4, 0}, six}, true), turned},
        {"after_an_xmp_segment", xmp + ExifSegment({six}, false), turned},
        {"xmp_only", xmp, stored},
        {"value_out_of_range", ExifSegment({{0x0112, 3, 1, 9}}, true), stored},
        {"value_zero", ExifSegment({{0x0112, 3, 1, 0}}, true), stored},
        {"as_a_long", ExifSegment({{0x0112, 4, 1, 6}}, true), stored},
        {"two_values", ExifSegment({{0x0112, 3, 2, 6}}, true), stored},
        // The first orientation tag that can be taken counts.
        {"out_of_range_then_six", ExifSegment({{0x0112, 3, 1, 9}, six}, false), turned},
        {"as_a_long_then_six", ExifSegment({{0x0112, 4, 1, 3}, six}, true), turned},
        {"six_then_three", ExifSegment({six, {0x0112, 3, 1, 3}}, true), turned},
        {"directory_past_the_segment", ExifSegment({six}, true, 0xFFFFFFF0), stored},
        {"directory_at_the_segments_end", ExifSegment({six}, false, 8 + 2 + 12 + 4), stored},
        {"directory_inside_the_tiff_header", ExifSegment({six}, true, 4), stored},
        {"directory_of_more_entries_than_it_holds",
         ExifSegment({maker}, true).replace(4 + 6 + 8, 2, "\xFF\xFF"), stored},
        {"more_entries_counted_than_held_after_the_tag",
         ExifSegment({six}, true).replace(4 + 6 + 8, 2, std::string("\x00\x05", 2)), turned},
        {"entry_cut_in_its_value", segment(ExifSegment({six}, true).substr(4, 6 + 8 + 2 + 10)), stored},
        {"not_a_tiff_header", ExifSegment({six}, true).replace(4 + 6 + 2, 2, std::string("\x00\x2B", 2)), stored},
        {"no_byte_order", ExifSegment({six}, true).replace(4 + 6, 2, "XX"), stored},
        {"mixed_byte_order", ExifSegment({six}, true).replace(4 + 6, 2, "IM"), stored},
        {"exif_header_alone", std::string("\xFF\xE1\x00\x08" "Exif\0\0", 10), stored},
        // The fill byte after "Exif\0" is written 0 but may be anything; the zero byte may not.
        {"fill_byte_ff", filled(ExifSegment({six}, true), '\xFF'), turned},
        {"fill_byte_letter", filled(ExifSegment({six}, false), 'A'), turned},
        {"no_zero_byte", ExifSegment({six}, true).replace(4 + 4, 1, 1, '\x01'), stored},
        {"lower_case_name", ExifSegment({six}, true).replace(4, 1, 1, 'e'), stored},
        // Only the first EXIF segment is read, whatever it holds; a segment of "Exif\0" and its
        // fill byte alone is none.
        {"first_without_the_tag_second_with_it", ExifSegment({maker}, true) + ExifSegment({six}, true), stored},
        {"first_filled_without_the_tag_second_with_it",
         filled(ExifSegment({maker}, false), '\xFF') + ExifSegment({six}, true), stored},
        {"first_without_a_tiff_header_second_with_the_tag",
         segment(std::string("Exif\0\0XX\0*", 10)) + ExifSegment({six}, true), stored},
        {"first_cut_after_one_byte_second_with_the_tag",
         segment(std::string("Exif\0\0M", 7)) + ExifSegment({six}, true), stored},
        {"first_six_second_one", ExifSegment({six}, true) + ExifSegment({{0x0112, 3, 1, 1}}, true), turned},
        {"header_alone_then_six", std::string("\xFF\xE1\x00\x08" "Exif\0\0", 10) + ExifSegment({six}, false), turned},
        {"no_zero_byte_then_six", ExifSegment({{0x0112, 3, 1, 1}}, true).replace(4 + 4, 1, 1, '\x01') +
                                      filled(ExifSegment({six}, true), '\x7F'),
         turned},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    return cases;
}

// Keeps each case above as a page of its own under the folder the browser check names
// (KX_OWN_PICTURE_PAGES), listed with the width our reader gives its picture: headless Chromium
// must show it that wide (pagegen_browser_exif_sides).
TEST(MediaSizeProbe, DISABLED_KeepsTheExifCasesForTheBrowser) {
    const char* target = std::getenv("KX_OWN_PICTURE_PAGES");
    ASSERT_NE(target, nullptr);
    const std::filesystem::path into = std::filesystem::path(target) / "exif";
    std::filesystem::create_directories(into);
    const std::string stored = MakeJpeg(120, 80);
    std::ofstream list(into / "pictures.txt");
    for (const ExifCase& c : ExifCases()) {
        const std::string picture = "pic_" + c.name + ".jpg";
        std::ofstream(into / picture, std::ios::binary) << test::WithSegment(stored, c.segments);
        const PixelSize read = CMediaSizeProbe::GetMediaSize(PathText(into / picture));
        EXPECT_EQ(read, c.shown) << c.name;
        std::ofstream(into / (c.name + ".htm"))
            << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << c.name
            << "</title></head>\n<body><img src=\"" << picture << "\" alt=\"\"></body></html>\n";
        list << c.name << ".htm " << read.Width << '\n';
    }
}

// The sides are read as the preview shows the picture: browsers turn a JPEG as its EXIF
// orientation says (5 to 8 swap its sides), and read the 16-bit sides of an old-style bitmap.
TEST(MediaSizeProbe, ReadsTheSidesAsThePreviewShowsThePicture) {
    TestFolder folder;
    const std::string stored = MakeJpeg(120, 80);
    for (const ExifCase& c : ExifCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Probe(folder, "exif.jpg", test::WithSegment(stored, c.segments)), c.shown);
    }

    // The browser shows this file as 80 x 120 (pagegen_browser_turned_picture).
    EXPECT_EQ(CMediaSizeProbe::GetMediaSize(std::string(KX_PAGEGEN_TESTDATA) + "/turned_exif6.jpg"), (PixelSize{80, 120}));

    // What is measured fits as well: an old-style bitmap of 120 x 80 read as 5243000 x 1572865
    // was refused as too large.
    EXPECT_TRUE(CMediaSizeProbe::PictureFits(folder.Write("os2.bmp", MakeCoreBmp(120, 80))));
    EXPECT_TRUE(CMediaSizeProbe::PictureFits(folder.Write("turned.jpg", test::WithExifOrientation(stored, 6))));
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

// The preview's browser decodes WebP, AVIF and icon files by their contents, whatever they are
// named: a 3.9 KB lossless WebP declaring 10000 x 10000 (about 1 GB in the preview) named as a
// PNG, GIF or JPEG file is refused like any picture past the bounds, and so is such a file
// whose sides cannot be read.
TEST(MediaSizeProbe, APictureIsJudgedByItsContentsWhateverItsName) {
    TestFolder folder;
    const std::string hugeWebP = MakeLosslessWebP(10000, 10000);
    ASSERT_LT(hugeWebP.size(), 4000u);
    std::string cutIsoPicture = MakeIsoPicture({{64, 64}});
    cutIsoPicture.resize(cutIsoPicture.find("pixi") - 4 + 6);
    std::string mp4 = MakeIsoPicture({{20000, 20000}}, "isommp41");
    struct Case {
        const char* name;
        std::string bytes;
        bool fits;
    };
    const Case cases[] = {
        {"fig.png", hugeWebP, false},
        {"fig.gif", hugeWebP, false},
        {"fig.jpg", hugeWebP, false},
        {"fig.bmp", hugeWebP, false},
        {"fig", hugeWebP, false},
        {"lossless.webp", MakeLosslessWebP(8192, 8192), true},
        {"lossless_past_pixels.png", MakeLosslessWebP(8193, 8192), false},
        {"lossy.webp", MakeLossyWebP(640, 480), true},
        {"lossy_huge.jpg", MakeLossyWebP(16383, 16383), false},
        {"extended.webp", MakeExtendedWebP(400, 300), true},
        {"extended_tall.gif", MakeExtendedWebP(10, 40000), false},
        {"extended_huge.png", MakeExtendedWebP(1 << 24, 1 << 24), false},
        {"unknown_chunk.png", MakeWebPChunk("VP9 ", std::string(20, '\0')), false},
        {"cut_lossless.png", MakeLosslessWebP(16, 16).substr(0, 22), false},
        {"picture.avif", MakeIsoPicture({{640, 480}}), true},
        {"avif_named.png", MakeIsoPicture({{12000, 12000}}), false},
        {"grid.jpg", MakeIsoPicture({{512, 512}, {8192, 8193}}), false},
        {"heif.jpg", MakeIsoPicture({{20000, 100}}, "heicmif1"), true},
        {"heif_huge.jpg", MakeIsoPicture({{40000, 100}}, "heicmif1"), false},
        {"no_sides.png", MakeIsoPicture({}), false},
        {"cut_properties.png", cutIsoPicture, false},
        {"movie.mp4", mp4, true},
        {"movie_256.mp4", Be32(256) + "ftypisom" + std::string(244, '\0') + Box("mdat", ""), true},
        {"icon.ico", MakeIcon(32, 32, 32, 32), true},
        {"icon_png_huge.png", MakeIcon(0, 0, 10000, 10000), false},
        {"cursor.cur", MakeCursor(32, 32, 32), true},
        {"cursor_huge.gif", MakeCursor(32, 10000, 10000), false},
        {"sound.wav", "RIFF" + Le32(4) + "WAVE", true},
        // A browser enlarges a GIF's screen to its first frame (offset included).
        {"gif_frame.png", MakeGifWithFrame(1, 1, 100, 100, 640, 480), true},
        {"gif_frame_past_screen.gif", MakeGifWithFrame(1, 1, 0, 0, 10000, 10000), false},
        {"gif_frame_offset.gif", MakeGifWithFrame(16, 16, 30000, 0, 8000, 1), false},
        // Cut before its first frame's sides, it may be a frame of any size.
        {"gif_frame_cut.gif", MakeGifWithFrame(1, 1, 0, 0, 10000, 10000).substr(0, 40), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CMediaSizeProbe::PictureFits(folder.Write(c.name, c.bytes)), c.fits);
    }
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

/// A GIF's first frame may stand behind extensions of many tiny sub-blocks (16 MB of one-byte
/// ones here, a file as large as a picture field takes): finding it reads the file as a stream,
/// not one small read after a seek for each sub-block.
TEST(MediaSizeProbe, AGifFrameBehindManyTinyExtensionBlocksIsFoundQuickly) {
    TestFolder folder;
    std::string gif = "GIF89a" + Le16(16) + Le16(16) + std::string("\x00\x00\x00", 3) + std::string("\x21\xFE", 2);
    constexpr std::size_t kSubBlocks = 8u << 20;
    gif.reserve(gif.size() + 2 * kSubBlocks + 32);
    for (std::size_t i = 0; i < kSubBlocks; ++i) gif += std::string("\x01x", 2);
    gif += std::string("\x00", 1) + "," + Le16(0) + Le16(0) + Le16(10000) + Le16(10000) +
           std::string("\x00\x02\x02\x44\x01\x00;", 7);
    const std::string path = folder.Write("tiny_blocks.gif", gif);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(CMediaSizeProbe::PictureFits(path));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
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

// The headers of the pictures the browser decodes beyond those above: boxes and directories whose
// sizes and places are damaged are read within the file, and never for long.
TEST(MediaSizeProbe, SurvivesRandomDamageToTheHeadersOfTheBrowsersOtherPictures) {
    TestFolder folder;
    std::mt19937 random(20261214);
    const std::string samples[] = {MakeExtendedWebP(64, 64), MakeIsoPicture({{64, 64}, {32, 32}}),
                                   MakeIcon(16, 16, 16, 16)};
    for (const std::string& sample : samples) {
        for (int round = 0; round < 200; ++round) {
            std::string bytes = sample;
            const int changes = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < changes; ++i) bytes[random() % bytes.size()] = static_cast<char>(random());
            (void)CMediaSizeProbe::PictureFits(folder.Write("damaged", bytes));
        }
    }
}

}  // namespace
}  // namespace kx
