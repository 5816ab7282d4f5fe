#include "pagegen/browser_picture_size.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "pagegen/media_file.h"

namespace kx {
namespace {

unsigned Byte(const std::string& bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }
std::uint32_t LittleEndian24(const std::string& bytes, std::size_t i) {
    return LittleEndian16(bytes, i) | Byte(bytes, i + 2) << 16;
}

/// Widens found to take in the sides width x height.
void TakeIn(DeclaredPicture& found, std::int64_t width, std::int64_t height) {
    found.width = std::max(found.width, width);
    found.height = std::max(found.height, height);
}

// ---- WebP -------------------------------------------------------------------------------------

/// A WebP file: RIFF "WEBP", then a lossy ("VP8 "), lossless ("VP8L") or extended ("VP8X")
/// chunk first; its header declares the picture (an extended file's canvas holds every frame).
/// A file that ends inside RIFF "WEBP" is taken as one cut short.
DeclaredPicture ReadWebP(MediaFile& file) {
    DeclaredPicture found;
    const std::string head = file.ReadAt(0, 30);
    const Signature riff = SignatureAt(head, 0, "RIFF");
    const Signature webp = riff == Signature::Begins ? SignatureAt(head, 8, "WEBP") : riff;
    if (webp == Signature::Other) return found;
    found.known = true;
    if (head.size() < 16) return found;
    const std::string chunk = head.substr(12, 4);
    if (chunk == "VP8 " && head.size() >= 30 && head.compare(23, 3, "\x9D\x01\x2A") == 0) {
        TakeIn(found, LittleEndian16(head, 26) & 0x3FFF, LittleEndian16(head, 28) & 0x3FFF);
    } else if (chunk == "VP8L" && head.size() >= 25 && Byte(head, 20) == 0x2F) {
        const std::uint32_t bits = LittleEndian32(head, 21);
        TakeIn(found, (bits & 0x3FFF) + 1, (bits >> 14 & 0x3FFF) + 1);
    } else if (chunk == "VP8X" && head.size() >= 30) {
        TakeIn(found, std::int64_t{LittleEndian24(head, 24)} + 1, std::int64_t{LittleEndian24(head, 27)} + 1);
    }
    return found;
}

// ---- AVIF and HEIF (ISO base media file format) -----------------------------------------------

/// Part of the file: from begin up to end.
struct Range {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
};

/// The most boxes looked at in one file: a file of endless tiny boxes costs no more.
constexpr int BOXES_LOOKED_AT_MAX = 4096;

/// How a walk through boxes ended.
enum class Walked { Stopped, ToTheEnd, Broken };

/// Calls visit with the type and contents of each box inside within, in order, until it answers
/// true (Stopped). Broken when a box cannot be read before that: cut short, a size past within,
/// more boxes than budget allows.
Walked ForEachBox(MediaFile& file, Range within, int& budget,
                  const std::function<bool(std::string_view type, Range contents)>& visit) {
    std::uint64_t at = within.begin;
    while (at < within.end) {
        if (--budget < 0 || within.end - at < 8) return Walked::Broken;
        const std::string head = file.ReadAt(at, 16);
        if (head.size() < 8) return Walked::Broken;
        std::uint64_t size = BigEndian32(head, 0);
        std::uint64_t headerSize = 8;
        if (size == 1) {  // a 64-bit size follows the type
            if (head.size() < 16) return Walked::Broken;
            size = std::uint64_t{BigEndian32(head, 8)} << 32 | BigEndian32(head, 12);
            headerSize = 16;
        } else if (size == 0) {  // up to the end
            size = within.end - at;
        }
        if (size < headerSize || size > within.end - at) return Walked::Broken;
        if (visit(std::string_view(head).substr(4, 4), Range{at + headerSize, at + size})) return Walked::Stopped;
        at += size;
    }
    return Walked::ToTheEnd;
}

/// The contents of the first box of that type inside within; nullopt when there is none or the
/// boxes before it cannot be read.
std::optional<Range> FindBox(MediaFile& file, Range within, std::string_view type, int& budget) {
    std::optional<Range> found;
    ForEachBox(file, within, budget, [&](std::string_view boxType, Range contents) {
        if (boxType == type) found = contents;
        return found.has_value();
    });
    return found;
}

/// What the file type box at the start says of the file.
enum class Brands { Other, Picture, Cut };

/// Whether the file type box (at the start) names a brand of still or animated pictures; Cut
/// when the file ends inside the box before such a brand (the brands after it are not known).
/// A file that ends before the box's type cannot be told from any other.
Brands PictureBrand(MediaFile& file) {
    const std::string head = file.ReadAt(0, 8);
    if (head.size() < 8 || head.compare(4, 4, "ftyp") != 0) return Brands::Other;
    const std::uint32_t size = BigEndian32(head, 0);
    if (size < 16) return Brands::Other;
    const std::size_t looked = std::min<std::uint32_t>(size - 8, 1024);
    const std::string brands = file.ReadAt(8, looked);
    static constexpr std::array<std::string_view, 11> PICTURE_BRANDS = {
        "avif", "avis", "avio", "mif1", "msf1", "heic", "heix", "heim", "heis", "hevc", "hevx"};
    for (std::size_t i = 0; i + 4 <= brands.size(); i += 4) {
        if (i == 4) continue;  // the minor version
        const std::string_view brand = std::string_view(brands).substr(i, 4);
        if (std::find(PICTURE_BRANDS.begin(), PICTURE_BRANDS.end(), brand) != PICTURE_BRANDS.end()) return Brands::Picture;
    }
    return brands.size() < looked ? Brands::Cut : Brands::Other;
}

/// An AVIF or HEIF file: every picture in it declares its sides in an image spatial extents
/// property ("ispe" in meta / iprp / ipco); a grid's own picture included.
DeclaredPicture ReadIsoPictures(MediaFile& file) {
    DeclaredPicture found;
    const Brands brand = PictureBrand(file);
    if (brand == Brands::Other) return found;
    found.known = true;
    if (brand == Brands::Cut) return found;
    int budget = BOXES_LOOKED_AT_MAX;
    const std::optional<Range> meta = FindBox(file, Range{0, file.Size()}, "meta", budget);
    // meta is a full box: its version and flags come first.
    if (!meta || meta->end - meta->begin < 4) return found;
    const std::optional<Range> iprp = FindBox(file, Range{meta->begin + 4, meta->end}, "iprp", budget);
    const std::optional<Range> ipco = iprp ? FindBox(file, *iprp, "ipco", budget) : std::nullopt;
    if (!ipco) return found;
    // Every property must be read: a picture whose sides are past a box that cannot be read
    // could be the largest.
    DeclaredPicture sides;
    const Walked walked = ForEachBox(file, *ipco, budget, [&](std::string_view type, Range contents) {
        if (type != "ispe") return false;
        const std::string property = file.ReadAt(contents.begin, 12);
        if (contents.end - contents.begin < 12 || property.size() < 12) return true;
        TakeIn(sides, BigEndian32(property, 4), BigEndian32(property, 8));
        return false;
    });
    if (walked == Walked::ToTheEnd && sides.width >= 0) TakeIn(found, sides.width, sides.height);
    return found;
}

// ---- Icons ------------------------------------------------------------------------------------

/// An icon or cursor file: a directory of pictures, each a PNG file or a bitmap without its file
/// header; the browser shows one of them. Each declares its sides in the directory (1 to 256)
/// and again in its own header.
DeclaredPicture ReadIcon(MediaFile& file) {
    DeclaredPicture found;
    const std::string head = file.ReadAt(0, 8);
    const Signature icon = SignatureAt(head, 0, std::string_view("\0\0\1\0", 4));
    const Signature cursor = SignatureAt(head, 0, std::string_view("\0\0\2\0", 4));
    if (icon == Signature::Other && cursor == Signature::Other) return found;
    // Cut inside its first bytes or before its count of pictures.
    if (head.size() < 6) {
        found.known = true;
        return found;
    }
    // A movie's file type box of 256 or 512 bytes begins the same way.
    if (head.size() == 8 && head.compare(4, 4, "ftyp") == 0) return found;
    const std::uint32_t count = LittleEndian16(head, 4);
    if (count == 0) return found;
    found.known = true;
    const std::string directory = file.ReadAt(6, std::size_t{16} * count);
    if (directory.size() < std::size_t{16} * count) return found;
    DeclaredPicture sides;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = std::size_t{16} * i;
        TakeIn(sides, Byte(directory, entry) == 0 ? 256 : Byte(directory, entry),
               Byte(directory, entry + 1) == 0 ? 256 : Byte(directory, entry + 1));
        const std::string picture = file.ReadAt(LittleEndian32(directory, entry + 12), 24);
        // A picture past the end of the file, or whose header ends before its sides.
        if (picture.size() < 4) return found;
        const bool png = picture.compare(1, 3, "PNG") == 0;
        const bool core = !png && LittleEndian32(picture, 0) == 12;
        if (picture.size() < (png ? 24u : core ? 8u : 12u)) return found;
        if (png) {
            TakeIn(sides, BigEndian32(picture, 16), BigEndian32(picture, 20));
        } else if (LittleEndian32(picture, 0) >= 12) {
            // A bitmap's height counts its mask too; a 12-byte header has 16-bit sides.
            const std::int64_t width = core ? LittleEndian16(picture, 4)
                                            : std::abs(std::int64_t{static_cast<std::int32_t>(LittleEndian32(picture, 4))});
            const std::int64_t height = core ? LittleEndian16(picture, 6)
                                             : std::abs(std::int64_t{static_cast<std::int32_t>(LittleEndian32(picture, 8))});
            TakeIn(sides, width, (height + 1) / 2);
        }
    }
    TakeIn(found, sides.width, sides.height);
    return found;
}

}  // namespace

DeclaredPicture ReadDeclaredPicture(const std::filesystem::path& path) {
    MediaFile file(path);
    if (!file.IsOpen()) return {};
    for (DeclaredPicture (*read)(MediaFile&) : {&ReadWebP, &ReadIsoPictures, &ReadIcon}) {
        const DeclaredPicture found = read(file);
        if (found.known) return found;
    }
    return {};
}

}  // namespace kx
