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

/// What a reader found of a picture's sides.
enum class Sides {
    OtherKind,  ///< the file is no picture of the reader's format
    Read,       ///< the sides were read whole
    Cut,        ///< the file is one, but it ends before its sides (a header field past its end)
};

/// The logical screen size of a GIF file: 16-bit little-endian numbers at bytes 6 and 8.
Sides ReadGifSize(const std::filesystem::path& path, PixelSize& size) {
    MediaFile file(path);
    const std::string head = file.ReadAt(0, 10);
    const Signature signature = SignatureAt(head, 0, "GIF");
    if (signature == Signature::Other) return Sides::OtherKind;
    if (signature == Signature::Cut || head.size() < 10) return Sides::Cut;
    size.Width = static_cast<std::int32_t>(LittleEndian16(head, 6));
    size.Height = static_cast<std::int32_t>(LittleEndian16(head, 8));
    return Sides::Read;
}

/// The sides a browser decodes a GIF file to: its logical screen, enlarged to take in its first
/// frame where that reaches past it (a browser shows the first frame whole). The screen alone
/// when the bytes after it are no frame (the end of the GIF, or damage that ends its decoding);
/// cut when the file ends before the first frame's sides.
Sides ReadGifDecodedSize(const std::filesystem::path& path, PixelSize& size) {
    if (const Sides screen = ReadGifSize(path, size); screen != Sides::Read) return screen;
    // Read as a stream: the extensions before the first frame may be a great many tiny blocks.
    std::ifstream in(path, std::ios::binary);
    const auto byte = [](char c) { return static_cast<unsigned char>(c); };
    char screen[13];
    if (!in.read(screen, sizeof screen)) return Sides::Cut;
    if ((byte(screen[10]) & 0x80) != 0) in.ignore(3 << ((byte(screen[10]) & 0x07) + 1));  // the colour table
    // Extensions (each a label and sub-blocks of up to 255 bytes) come before the first frame.
    int introducer = in.get();
    while (introducer == 0x21) {
        in.get();  // the label
        int length = in.get();
        for (; length > 0; length = in.get()) in.ignore(length);
        if (length == std::char_traits<char>::eof()) return Sides::Cut;
        introducer = in.get();
    }
    if (introducer == std::char_traits<char>::eof()) return Sides::Cut;
    if (introducer != 0x2C) return Sides::Read;
    char frame[8];
    if (!in.read(frame, sizeof frame)) return Sides::Cut;
    const auto number = [&](std::size_t i) { return byte(frame[i]) + 256 * byte(frame[i + 1]); };
    size.Width = std::max(size.Width, number(0) + number(4));
    size.Height = std::max(size.Height, number(2) + number(6));
    return Sides::Read;
}

/// The bitmap header's width and height. An old-style (OS/2) header of 12 bytes holds them as
/// unsigned 16-bit little-endian numbers at bytes 18 and 20; any other as signed 32-bit ones at
/// bytes 18 and 22 (a top-down bitmap has a negative height), read from its first 40 bytes
/// whatever the header's own size says.
Sides ReadBmpSize(const std::filesystem::path& path, PixelSize& size) {
    MediaFile file(path);
    const std::string head = file.ReadAt(0, 14 + 40);
    const Signature signature = SignatureAt(head, 0, "BM");
    if (signature == Signature::Other) return Sides::OtherKind;
    if (signature == Signature::Cut || head.size() < 14 + 4) return Sides::Cut;
    if (LittleEndian32(head, 14) == 12) {
        if (head.size() < 14 + 12) return Sides::Cut;
        size.Width = static_cast<std::int32_t>(LittleEndian16(head, 18));
        size.Height = static_cast<std::int32_t>(LittleEndian16(head, 20));
        return Sides::Read;
    }
    if (head.size() < 14 + 40) return Sides::Cut;
    size.Width = static_cast<std::int32_t>(LittleEndian32(head, 18));
    size.Height = static_cast<std::int32_t>(LittleEndian32(head, 22));
    return Sides::Read;
}

/// The image header's width and height: 32-bit big-endian numbers at bytes 16 and 20.
Sides ReadPngSize(const std::filesystem::path& path, PixelSize& size) {
    MediaFile file(path);
    const std::string head = file.ReadAt(0, 24);
    // The reader knows a PNG file by bytes 1 to 3; a file that ends inside the signature is
    // told by the whole of it.
    if (head.size() < 4) return SignatureAt(head, 0, "\x89PNG") == Signature::Other ? Sides::OtherKind : Sides::Cut;
    if (head.compare(1, 3, "PNG") != 0) return Sides::OtherKind;
    if (head.size() < 24) return Sides::Cut;
    size.Width = static_cast<std::int32_t>(BigEndian32(head, 16));
    size.Height = static_cast<std::int32_t>(BigEndian32(head, 20));
    return Sides::Read;
}

/// Whether the file begins as a JPEG file does (the bytes a browser knows it by), or ends inside
/// those bytes.
bool BeginsAsJpeg(const std::filesystem::path& path) {
    MediaFile file(path);
    return SignatureAt(file.ReadAt(0, 3), 0, "\xFF\xD8\xFF") != Signature::Other;
}

bool WithinBounds(std::int64_t width, std::int64_t height) {
    return width <= PICTURE_SIDE_MAX && height <= PICTURE_SIDE_MAX && width * height <= PICTURE_PIXELS_MAX;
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
    if (size.Width == -1 && ReadGifSize(path, found) == Sides::Read) size = found;
    if (size.Width == -1 && ReadAviFrameSize(path, found.Width, found.Height) && found.Width != 0) {
        size = found;
    }
    if (size.Width == -1 && ReadBmpSize(path, found) == Sides::Read) size = found;
    if (size.Width == -1 && ReadPngSize(path, found) == Sides::Read) size = found;
    return size;
}

PictureJudgement CMediaSizeProbe::JudgePicture(std::string_view pathText) {
    const std::filesystem::path path = NativePath(pathText);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return PictureJudgement::Fits;
    switch (FitJpegPicture(path)) {
        case JpegPictureFit::Fits: return PictureJudgement::Fits;
        case JpegPictureFit::TooLarge: return PictureJudgement::TooLarge;
        case JpegPictureFit::Unknown: break;
    }
    // A JPEG file whose headers cannot be read: cut before its first scan, or damaged.
    if (BeginsAsJpeg(path)) return PictureJudgement::SidesNotRead;
    PixelSize size;
    Sides sides = ReadGifDecodedSize(path, size);
    if (sides == Sides::OtherKind) sides = ReadBmpSize(path, size);
    if (sides == Sides::OtherKind) sides = ReadPngSize(path, size);
    if (sides == Sides::Cut) return PictureJudgement::SidesNotRead;
    if (sides == Sides::Read) {
        // A top-down bitmap has a negative height.
        return WithinBounds(std::abs(std::int64_t{size.Width}), std::abs(std::int64_t{size.Height}))
                   ? PictureJudgement::Fits
                   : PictureJudgement::TooLarge;
    }
    // The browser decodes it whatever it is named.
    const DeclaredPicture declared = ReadDeclaredPicture(path);
    if (!declared.known) return PictureJudgement::Fits;
    if (declared.width < 0) return PictureJudgement::SidesNotRead;
    return WithinBounds(declared.width, declared.height) ? PictureJudgement::Fits : PictureJudgement::TooLarge;
}

bool CMediaSizeProbe::PictureFits(std::string_view pathText) { return JudgePicture(pathText) == PictureJudgement::Fits; }

std::string CMediaSizeProbe::PictureSidesNotReadMessage(std::string_view pathText) {
    return Cp932Literal(u8"次の画像ファイルは画像の幅と高さを読み取れないため使用できません。\n") + std::string(pathText) +
           Cp932Literal(u8"\n\nファイルが途中で切れているか、壊れています。"
                        u8"コピーや保存が終わっているファイルを指定してください。");
}

std::string CMediaSizeProbe::PictureTooLargeMessage(std::string_view pathText) {
    return Cp932Literal(u8"次の画像ファイルは画像が大き過ぎるため使用できません。\n") + std::string(pathText) +
           Cp932Literal(u8"\n\n画像の幅と高さは ") + std::to_string(PICTURE_SIDE_MAX) +
           Cp932Literal(u8" ピクセル以下、画素数は 8192 x 8192 以下にしてください。"
                        u8"プログレッシブ JPEG ファイルの画像は、ファイルのサイズに見合う大きさまでです。");
}

}  // namespace kx
