#include "pagegen/media_size_probe.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "pagegen/avi_header.h"
#include "pagegen/browser_picture_size.h"
#include "pagegen/jpeg_header.h"
#include "pagegen/jpeg_picture.h"
#include "pagegen/media_file.h"
#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The logical screen size of a GIF file: 16-bit little-endian numbers at bytes 6 and 8.
bool ReadGifSize(const std::filesystem::path& path, PixelSize& size) {
    MediaFile file(path);
    const std::string head = file.ReadAt(0, 10);
    if (head.size() < 10 || head.compare(0, 3, "GIF") != 0) return false;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(head[i]); };
    size.Width = byte(6) + 256 * byte(7);
    size.Height = byte(8) + 256 * byte(9);
    return true;
}

/// The sides a browser decodes a GIF file to: its logical screen, enlarged to take in its first
/// frame where that reaches past it (a browser shows the first frame whole). The screen alone
/// when the first frame cannot be found.
bool ReadGifDecodedSize(const std::filesystem::path& path, PixelSize& size) {
    if (!ReadGifSize(path, size)) return false;
    // Read as a stream: the extensions before the first frame may be a great many tiny blocks.
    std::ifstream in(path, std::ios::binary);
    const auto byte = [](char c) { return static_cast<unsigned char>(c); };
    char screen[13];
    if (!in.read(screen, sizeof screen)) return true;
    if ((byte(screen[10]) & 0x80) != 0) in.ignore(3 << ((byte(screen[10]) & 0x07) + 1));  // the colour table
    // Extensions (each a label and sub-blocks of up to 255 bytes) come before the first frame.
    int introducer = in.get();
    while (introducer == 0x21) {
        in.get();  // the label
        for (int length = in.get(); length > 0; length = in.get()) in.ignore(length);
        introducer = in.get();
    }
    char frame[8];
    if (introducer != 0x2C || !in.read(frame, sizeof frame)) return true;
    const auto number = [&](std::size_t i) { return byte(frame[i]) + 256 * byte(frame[i + 1]); };
    size.Width = std::max(size.Width, number(0) + number(4));
    size.Height = std::max(size.Height, number(2) + number(6));
    return true;
}

/// The bitmap header's width and height: signed 32-bit little-endian numbers at bytes 18 and 22
/// (a top-down bitmap has a negative height). Read whatever the header's own size says.
bool ReadBmpSize(const std::filesystem::path& path, PixelSize& size) {
    MediaFile file(path);
    const std::string head = file.ReadAt(0, 14 + 40);
    if (head.size() < 14 + 40 || head.compare(0, 2, "BM") != 0) return false;
    size.Width = static_cast<std::int32_t>(LittleEndian32(head, 18));
    size.Height = static_cast<std::int32_t>(LittleEndian32(head, 22));
    return true;
}

/// The image header's width and height: 32-bit big-endian numbers at bytes 16 and 20.
bool ReadPngSize(const std::filesystem::path& path, PixelSize& size) {
    MediaFile file(path);
    const std::string head = file.ReadAt(0, 24);
    if (head.size() < 24 || head.compare(1, 3, "PNG") != 0) return false;
    size.Width = static_cast<std::int32_t>(BigEndian32(head, 16));
    size.Height = static_cast<std::int32_t>(BigEndian32(head, 20));
    return true;
}

}  // namespace

PixelSize CMediaSizeProbe::GetMediaSize(std::string_view pathText) {
    PixelSize size;
    const std::filesystem::path path = NativePath(pathText);
    std::error_code ec;
    // Only regular files: a pipe or device could block or never end.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return size;

    PixelSize found;
    if (ReadJpegSize(path, found.Width, found.Height)) size = found;
    if (size.Width == -1 && ReadGifSize(path, found)) size = found;
    if (size.Width == -1 && ReadAviFrameSize(path, found.Width, found.Height) && found.Width != 0) {
        size = found;
    }
    if (size.Width == -1 && ReadBmpSize(path, found)) size = found;
    if (size.Width == -1 && ReadPngSize(path, found)) size = found;
    return size;
}

bool CMediaSizeProbe::PictureFits(std::string_view pathText) {
    const std::filesystem::path path = NativePath(pathText);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return true;
    switch (FitJpegPicture(path)) {
        case JpegPictureFit::Fits: return true;
        case JpegPictureFit::TooLarge: return false;
        case JpegPictureFit::Unknown: break;
    }
    std::int64_t width = 0, height = 0;
    if (PixelSize size; ReadGifDecodedSize(path, size) || ReadBmpSize(path, size) || ReadPngSize(path, size)) {
        // A top-down bitmap has a negative height.
        width = std::abs(std::int64_t{size.Width});
        height = std::abs(std::int64_t{size.Height});
    } else if (const DeclaredPicture declared = ReadDeclaredPicture(path); declared.known) {
        // The browser decodes it whatever it is named: one whose sides cannot be read is refused.
        if (declared.width < 0) return false;
        width = declared.width;
        height = declared.height;
    } else {
        return true;
    }
    return width <= PICTURE_SIDE_MAX && height <= PICTURE_SIDE_MAX && width * height <= PICTURE_PIXELS_MAX;
}

std::string CMediaSizeProbe::PictureTooLargeMessage(std::string_view pathText) {
    return Cp932Literal(u8"次の画像ファイルは画像が大き過ぎるため使用できません。\n") + std::string(pathText) +
           Cp932Literal(u8"\n\n画像の幅と高さは ") + std::to_string(PICTURE_SIDE_MAX) +
           Cp932Literal(u8" ピクセル以下、画素数は 8192 x 8192 以下にしてください。"
                        u8"プログレッシブ JPEG ファイルの画像は、ファイルのサイズに見合う大きさまでです。");
}

}  // namespace kx
