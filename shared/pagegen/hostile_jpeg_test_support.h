// Test helpers for pictures from outside: JPEG files of one colour written by libjpeg, a JPEG
// file whose frame header declares other sides than the rows it holds, a small lossless WebP
// file declaring a large picture, a process with little memory left to claim, and the most
// memory a process held.
#pragma once

#include <sys/resource.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace kx::test {

/// The offset of the frame header's height field (any SOFn, baseline or progressive: marker,
/// length, precision, height), found by walking the segments before the first scan; 0 when the
/// file has no such header.
inline std::size_t FrameHeightAt(const std::string& jpeg) {
    auto byte = [&jpeg](std::size_t at) { return static_cast<unsigned char>(jpeg[at]); };
    if (jpeg.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return 0;
    for (std::size_t at = 2; at + 4 <= jpeg.size() && byte(at) == 0xFF;) {
        const unsigned marker = byte(at + 1);
        if (marker == 0xDA || marker == 0xD9) return 0;  // the scan or the end came first
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) return at + 9 <= jpeg.size() ? at + 5 : 0;
        at += 2 + (std::size_t{byte(at + 2)} << 8 | byte(at + 3));
    }
    return 0;
}

/// The JPEG file with the sides of its frame header set to width x height; its rows stay those
/// of the picture it holds.
inline std::string DeclaringSides(std::string jpeg, int width, int height) {
    const std::size_t at = FrameHeightAt(jpeg);
    if (at == 0) return jpeg;
    jpeg[at] = static_cast<char>(height >> 8);
    jpeg[at + 1] = static_cast<char>(height & 0xFF);
    jpeg[at + 2] = static_cast<char>(width >> 8);
    jpeg[at + 3] = static_cast<char>(width & 0xFF);
    return jpeg;
}

/// A JPEG file written by libjpeg of a width x height picture whose every pixel is `pixel`: one
/// grey value, a red, a green and a blue value, or the four values of CMYK; progressive or
/// baseline.
inline std::string OneColourJpeg(int width, int height, const std::vector<JSAMPLE>& pixel, bool progressive = false) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = static_cast<int>(pixel.size());
    cinfo.in_color_space = pixel.size() == 1 ? JCS_GRAYSCALE : pixel.size() == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row;
    for (int x = 0; x < width; ++x) row.insert(row.end(), pixel.begin(), pixel.end());
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return bytes;
}

/// One entry of an EXIF directory: a tag, a type (3 SHORT, 4 LONG), a count and a value.
struct ExifEntry {
    std::uint16_t tag = 0x0112;
    std::uint16_t type = 3;
    std::uint32_t count = 1;
    std::uint32_t value = 1;
};

/// The APP1 segment of EXIF data whose first directory (IFD0) holds the entries, in the byte
/// order of a big- or little-endian TIFF header. The directory follows the header; the header
/// says it stands at directoryAt (from the TIFF header), 8 unless a test has it lie.
inline std::string ExifSegment(const std::vector<ExifEntry>& entries, bool bigEndian, std::uint32_t directoryAt = 8) {
    const auto number = [bigEndian](std::uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) {
            const int shift = bigEndian ? 8 * (bytes - 1 - i) : 8 * i;
            out += static_cast<char>(value >> shift & 0xFF);
        }
        return out;
    };
    std::string tiff = std::string(bigEndian ? "MM" : "II") + number(42, 2) + number(directoryAt, 4);
    tiff += number(static_cast<std::uint32_t>(entries.size()), 2);
    for (const ExifEntry& entry : entries) {
        // A SHORT value stands in the first two of its four bytes.
        const std::string value = entry.type == 3 ? number(entry.value, 2) + std::string(2, '\0') : number(entry.value, 4);
        tiff += number(entry.tag, 2) + number(entry.type, 2) + number(entry.count, 4) + value;
    }
    tiff += number(0, 4);  // no next directory
    const std::string data = std::string("Exif\0\0", 6) + tiff;
    const std::size_t length = data.size() + 2;
    return std::string("\xFF\xE1", 2) + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + data;
}

/// The JPEG file with segment put right after its start marker.
inline std::string WithSegment(const std::string& jpeg, const std::string& segment) {
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

/// The JPEG file with EXIF data giving the orientation (1 to 8: 6 turns the stored picture a
/// quarter clockwise for showing, 8 a quarter anticlockwise).
inline std::string WithExifOrientation(const std::string& jpeg, int orientation, bool bigEndian = true) {
    return WithSegment(jpeg, ExifSegment({ExifEntry{0x0112, 3, 1, static_cast<std::uint32_t>(orientation)}}, bigEndian));
}

/// A lossless WebP file of about 3.9 KB whose header declares width x height (1 to 16384 each):
/// a browser decodes it by its contents, whatever the file is named.
inline std::string LosslessWebPDeclaring(std::uint32_t width, std::uint32_t height) {
    const auto le32 = [](std::uint32_t value) {
        std::string bytes;
        for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(value >> shift & 0xFF);
        return bytes;
    };
    std::string data = "\x2F" + le32((width - 1) | (height - 1) << 14);
    data.resize(3900, '\0');
    const std::string body = "WEBPVP8L" + le32(static_cast<std::uint32_t>(data.size())) + data;
    return "RIFF" + le32(static_cast<std::uint32_t>(body.size())) + body;
}

/// The value in kB of a "Vm..." field of the process's status; 0 when it has none.
inline std::size_t ProcessStatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stoul(line.substr(field.size() + 1));
    }
    return 0;
}

/// Keeps the process's data memory within `extra` bytes of what it holds now, as a machine with
/// little free memory would: a larger claim fails instead of being granted.
inline void LimitDataMemory(std::size_t extra) {
    const std::size_t data = ProcessStatusKb("VmData") * 1024;
    const rlimit limit{data + extra, data + extra};
    ::setrlimit(RLIMIT_DATA, &limit);
}

/// The most memory the process has held (resident) since it started or since the last
/// ResetPeakMemory, in bytes.
inline std::size_t PeakMemory() { return ProcessStatusKb("VmHWM") * 1024; }

/// Starts PeakMemory over from what the process holds now.
inline void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace kx::test
