#include "pagegen/jpeg_header.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace kx {
namespace {

/// libjpeg's error manager with the place to return to on an error, instead of exit().
struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void ReturnOnError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

void IgnoreMessage(j_common_ptr) {}

/// Reads the headers from file. Holds only plain data: an error returns here by longjmp.
bool ReadHeaders(std::FILE* file, std::int32_t& width, std::int32_t& height) {
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);  // lets jpeg_destroy see an unmade object
    JpegErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = ReturnOnError;
    errors.pub.output_message = IgnoreMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    const bool ok = jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK;
    if (ok) {
        width = static_cast<std::int32_t>(cinfo.image_width);
        height = static_cast<std::int32_t>(cinfo.image_height);
    }
    jpeg_destroy_decompress(&cinfo);
    return ok;
}

}  // namespace

bool ReadJpegSize(const std::filesystem::path& path, std::int32_t& width, std::int32_t& height) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::int32_t w = 0;
    std::int32_t h = 0;
    const bool ok = ReadHeaders(file, w, h);
    std::fclose(file);
    if (ok) {
        width = w;
        height = h;
    }
    return ok;
}

}  // namespace kx
