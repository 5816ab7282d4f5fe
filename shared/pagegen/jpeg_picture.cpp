#include "pagegen/jpeg_picture.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>

#include <sys/stat.h>

#include "pagegen/exif_orientation.h"
#include "pagegen/jpeg_errors.h"
#include "pagegen/jpeg_header.h"
#include "path/regular_file.h"

// After jpeglib.h (through jpeg_errors.h): the codes of libjpeg's errors.
#include <jerror.h>

namespace kx {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool SidesFit(std::int64_t width, std::int64_t height) {
    return width >= 1 && height >= 1 && width <= PICTURE_SIDE_MAX && height <= PICTURE_SIDE_MAX;
}

/// A picture we read: sides within PICTURE_SIDE_MAX and no more than PICTURE_PIXELS_MAX pixels.
bool SizeFits(std::int64_t width, std::int64_t height) {
    return SidesFit(width, height) && width * height <= PICTURE_PIXELS_MAX;
}

/// Room for libjpeg's tables and rows, up to those of the widest picture we take.
constexpr std::int64_t JPEG_ROW_MEMORY = std::int64_t{8} << 20;
/// The most memory libjpeg may need for any picture we take: a progressive or multi-scan file
/// keeps the coefficients of the whole picture (two bytes a sample, at most four samples a pixel).
constexpr std::int64_t JPEG_WORK_MEMORY_MAX = PICTURE_PIXELS_MAX * 4 * 2 + JPEG_ROW_MEMORY;
/// The coefficients a byte of the file can account for: a Huffman-coded scan spends at least one
/// bit on each block of 64 coefficients it covers, and a complete picture has every block of its
/// components covered by a first scan of their DC values.
constexpr std::int64_t JPEG_WORK_MEMORY_PER_FILE_BYTE = 8 * DCTSIZE2 * static_cast<std::int64_t>(sizeof(JCOEF));

/// The most memory libjpeg may take for the picture of a file of fileBytes bytes. The buffers of
/// the whole picture are claimed before a row is read, so their size is bounded by what the file
/// can hold: a small file that declares a large picture is refused before they are claimed.
long JpegWorkMemoryLimit(std::uintmax_t fileBytes) {
    const std::int64_t perFileByteMax = JPEG_WORK_MEMORY_MAX / JPEG_WORK_MEMORY_PER_FILE_BYTE;
    const auto bytes = static_cast<std::int64_t>(std::min<std::uintmax_t>(fileBytes, perFileByteMax));
    return static_cast<long>(std::min(JPEG_WORK_MEMORY_MAX, JPEG_ROW_MEMORY + bytes * JPEG_WORK_MEMORY_PER_FILE_BYTE));
}

/// The size of the open file; 0 when it cannot be told.
std::uintmax_t FileBytes(std::FILE* file) {
    struct stat status {};
    return ::fstat(::fileno(file), &status) == 0 && status.st_size > 0 ? static_cast<std::uintmax_t>(status.st_size) : 0;
}

/// What the APP1 segments read so far say of the picture's orientation; plain data, as an
/// error may leave by longjmp. The segment buffer belongs to libjpeg's memory pool.
struct ExifReading {
    bool read = false;    ///< whether the first EXIF segment has been read
    int orientation = 0;  ///< what it gives; 0 for none
    bool laterTurns = false;  ///< whether an EXIF segment after the first gives a turn (2 to 8)
    JOCTET* segment = nullptr;
};

/// The longest segment: its length field counts itself.
constexpr long SEGMENT_BYTES_MAX = 0xFFFF - 2;

/// libjpeg's handler of APP1 segments: the first EXIF segment alone gives the orientation (as
/// browsers read it); the later ones are read only until one of them gives a turn. One segment's
/// buffer serves them all, so a file of many such segments claims no more memory than one.
boolean ReadApp1(j_decompress_ptr cinfo) {
    jpeg_source_mgr* source = cinfo->src;
    auto& reading = *static_cast<ExifReading*>(cinfo->client_data);
    // Our sources never suspend: at the end of the file they give a made-up end marker.
    const auto next = [&]() -> int {
        if (source->bytes_in_buffer == 0 && !(*source->fill_input_buffer)(cinfo)) return -1;
        --source->bytes_in_buffer;
        return GETJOCTET(*source->next_input_byte++);
    };
    const int high = next();
    const int low = next();
    if (high < 0 || low < 0) return FALSE;
    const long length = (long{high} << 8 | low) - 2;
    if (length <= 0) return TRUE;
    if (reading.laterTurns) {
        (*source->skip_input_data)(cinfo, length);
        return TRUE;
    }
    if (reading.segment == nullptr) {
        reading.segment = static_cast<JOCTET*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, SEGMENT_BYTES_MAX));
    }
    for (long i = 0; i < length; ++i) {
        const int byte = next();
        if (byte < 0) return FALSE;
        reading.segment[i] = static_cast<JOCTET>(byte);
    }
    const auto bytes = static_cast<std::size_t>(length);
    if (!IsExifSegment(reading.segment, bytes)) return TRUE;
    const int orientation = ExifOrientation(reading.segment, bytes);
    if (reading.read) {
        reading.laterTurns = orientation >= 2 && orientation <= 8;
    } else {
        reading.read = true;
        reading.orientation = orientation;
    }
    return TRUE;
}

/// The picture turned as its EXIF orientation (2 to 8) shows it; unchanged for 1 or another
/// value. false when memory runs out.
bool TurnAsShown(RgbPicture& picture, int orientation) {
    if (orientation < 2 || orientation > 8) return true;
    const std::int64_t width = picture.Width;
    const std::int64_t height = picture.Height;
    const bool swapped = SwapsSides(orientation);
    const std::int64_t shownWidth = swapped ? height : width;
    const std::int64_t shownHeight = swapped ? width : height;
    std::vector<unsigned char> shown;
    try {
        shown.resize(picture.Pixels.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::int64_t y = 0; y < shownHeight; ++y) {
        for (std::int64_t x = 0; x < shownWidth; ++x) {
            // The stored pixel shown at (x, y).
            std::int64_t sx = x, sy = y;
            switch (orientation) {
                case 2: sx = width - 1 - x; break;
                case 3: sx = width - 1 - x; sy = height - 1 - y; break;
                case 4: sy = height - 1 - y; break;
                case 5: sx = y; sy = x; break;
                case 6: sx = y; sy = height - 1 - x; break;
                case 7: sx = width - 1 - y; sy = height - 1 - x; break;
                case 8: sx = width - 1 - y; sy = x; break;
                default: break;
            }
            std::memcpy(shown.data() + (y * shownWidth + x) * 3, picture.Pixels.data() + (sy * width + sx) * 3, 3);
        }
    }
    picture.Pixels = std::move(shown);
    picture.Width = static_cast<std::int32_t>(shownWidth);
    picture.Height = static_cast<std::int32_t>(shownHeight);
    return true;
}

/// How far Decode goes: the sides of the frame header, whatever they are; the reader's bounds
/// and the buffers it claims before the first row; the whole picture.
enum class DecodeDepth { Header, Bounds, Whole };

/// Decodes the file into pixels. Holds only plain data: the vectors belong to the caller, so an
/// error that returns here by longjmp leaves nothing to release.
/// With error, libjpeg's code of an error that ended the decoding goes there (0 for none). The
/// sides and pixels are those stored; the EXIF orientation goes to exif (0 when none is given).
bool Decode(std::FILE* file, std::int32_t& width, std::int32_t& height, std::vector<unsigned char>& pixels,
            std::vector<unsigned char>& row, ExifReading& exif, DecodeDepth depth = DecodeDepth::Whole,
            int* error = nullptr) {
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    JpegErrorManager errors;
    InstallJpegErrorManager(errors);
    cinfo.err = &errors.pub;
    if (setjmp(errors.jump)) {
        if (error != nullptr) *error = errors.pub.msg_code;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    exif = ExifReading{};
    cinfo.client_data = &exif;
    jpeg_set_marker_processor(&cinfo, JPEG_APP0 + 1, ReadApp1);
    const bool header = jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK;
    if (header && depth == DecodeDepth::Header) {
        width = static_cast<std::int32_t>(cinfo.image_width);
        height = static_cast<std::int32_t>(cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    if (header && depth == DecodeDepth::Bounds) {
        width = static_cast<std::int32_t>(std::min<JDIMENSION>(cinfo.image_width, INT32_MAX));
        height = static_cast<std::int32_t>(std::min<JDIMENSION>(cinfo.image_height, INT32_MAX));
    }
    if (!header ||
        !SizeFits(static_cast<std::int64_t>(cinfo.image_width), static_cast<std::int64_t>(cinfo.image_height))) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // With the limit set, libjpeg refuses (JERR_NO_BACKING_STORE) whole-picture buffers above it.
    cinfo.mem->max_memory_to_use = JpegWorkMemoryLimit(FileBytes(file));
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    // A multi-scan file would be read whole into its buffers here; only they are claimed then.
    if (depth == DecodeDepth::Bounds) cinfo.buffered_image = jpeg_has_multiple_scans(&cinfo);
    jpeg_start_decompress(&cinfo);
    const std::int64_t w = cinfo.output_width;
    const std::int64_t h = cinfo.output_height;
    const int components = cinfo.output_components;
    if (!SizeFits(w, h) || (components != 3 && components != 4) || depth == DecodeDepth::Bounds) {
        jpeg_destroy_decompress(&cinfo);
        return SizeFits(w, h) && (components == 3 || components == 4);
    }
    // The pixels grow row by row as the file yields them; a warning (the data ran out or is
    // damaged) ends the reading, as libjpeg would go on with made-up rows.
    pixels.clear();
    try {
        row.resize(static_cast<std::size_t>(w * components));
    } catch (const std::bad_alloc&) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        const std::int64_t y = cinfo.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1 || errors.warnings != 0) break;
        try {
            // Grown by doubling, but never past the whole picture.
            const auto needed = static_cast<std::size_t>((y + 1) * w * 3);
            if (needed > pixels.capacity()) {
                pixels.reserve(std::min(static_cast<std::size_t>(w * h * 3), std::max(needed, 2 * pixels.capacity())));
            }
            pixels.resize(needed);
        } catch (const std::bad_alloc&) {
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
        unsigned char* target = pixels.data() + static_cast<std::size_t>(y * w * 3);
        for (std::int64_t x = 0; x < w; ++x) {
            const unsigned char* source = row.data() + static_cast<std::size_t>(x * components);
            if (components == 3) {
                std::memcpy(target + x * 3, source, 3);
            } else {
                // Adobe writes CMYK inverted: the stored values are 255 - ink.
                const unsigned k = source[3];
                for (int c = 0; c < 3; ++c) target[x * 3 + c] = static_cast<unsigned char>(source[c] * k / 255);
            }
        }
    }
    const bool whole = cinfo.output_scanline == cinfo.output_height;
    if (whole) jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    width = static_cast<std::int32_t>(w);
    height = static_cast<std::int32_t>(h);
    return whole && errors.warnings == 0;
}

bool Encode(std::FILE* file, const RgbPicture& picture) {
    jpeg_compress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    JpegErrorManager errors;
    InstallJpegErrorManager(errors);
    cinfo.err = &errors.pub;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(picture.Width);
    cinfo.image_height = static_cast<JDIMENSION>(picture.Height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    cinfo.comp_info[0].h_samp_factor = 2;
    cinfo.comp_info[0].v_samp_factor = 2;
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = static_cast<std::size_t>(picture.Width) * 3;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {const_cast<unsigned char*>(picture.Pixels.data() + cinfo.next_scanline * stride)};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

/// The stored sides of the file's JPEG headers and what their APP1 segments say, read up to its
/// first scan; false for a file that is not a readable JPEG.
bool ReadHeaders(const std::filesystem::path& path, std::int32_t& width, std::int32_t& height, ExifReading& exif) {
    File file(OpenRegularFileStream(path));
    if (!file) return false;
    std::vector<unsigned char> none;
    return Decode(file.get(), width, height, none, none, exif, DecodeDepth::Header);
}

}  // namespace

bool ReadJpegSize(const std::filesystem::path& path, std::int32_t& width, std::int32_t& height) {
    std::int32_t w = 0;
    std::int32_t h = 0;
    ExifReading exif;
    if (!ReadHeaders(path, w, h, exif)) return false;
    const bool swapped = SwapsSides(exif.orientation);
    width = swapped ? h : w;
    height = swapped ? w : h;
    return true;
}

bool ReadJpegOrientation(const std::filesystem::path& path, JpegOrientation& out) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    ExifReading exif;
    if (!ReadHeaders(path, width, height, exif)) return false;
    out.Orientation = exif.orientation;
    out.LaterSegmentTurns = exif.laterTurns;
    return true;
}

JpegPictureFit FitJpegPicture(const std::filesystem::path& path) {
    File file(OpenRegularFileStream(path));
    if (!file) return JpegPictureFit::Unknown;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<unsigned char> none;
    int error = 0;
    ExifReading exif;
    if (Decode(file.get(), width, height, none, none, exif, DecodeDepth::Bounds, &error)) return JpegPictureFit::Fits;
    // Sides out of bounds, or buffers refused under the limit or by the system.
    const bool sidesRead = width != 0 && error == 0;
    const bool tooLarge = (sidesRead && !SizeFits(width, height)) || error == JERR_NO_BACKING_STORE ||
                          error == JERR_OUT_OF_MEMORY;
    return tooLarge ? JpegPictureFit::TooLarge : JpegPictureFit::Unknown;
}

bool ReadJpegPicture(const std::filesystem::path& path, RgbPicture& out) {
    File file(OpenRegularFileStream(path));
    if (!file) return false;
    RgbPicture picture;
    std::vector<unsigned char> row;
    ExifReading exif;
    if (!Decode(file.get(), picture.Width, picture.Height, picture.Pixels, row, exif)) return false;
    row = {};
    if (!TurnAsShown(picture, exif.orientation)) return false;
    out = std::move(picture);
    return true;
}

bool WriteJpegPicture(const std::filesystem::path& path, const RgbPicture& picture) {
    if (!SidesFit(picture.Width, picture.Height) ||
        picture.Pixels.size() != static_cast<std::size_t>(std::int64_t{picture.Width} * picture.Height * 3)) {
        return false;
    }
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    bool written = false;
    {
        File file(std::fopen(temporary.c_str(), "wb"));
        if (!file) return false;
        written = Encode(file.get(), picture);
        written = std::fflush(file.get()) == 0 && written;
        written = std::fclose(file.release()) == 0 && written;
    }
    std::error_code error;
    if (written) std::filesystem::rename(temporary, path, error);
    if (!written || error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace kx
