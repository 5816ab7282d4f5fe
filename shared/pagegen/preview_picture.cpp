#include "pagegen/preview_picture.h"

#include <glib.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "pagegen/jpeg_header.h"
#include "path/path_codec.h"

namespace kx {

PreviewPicture PreviewPictureOf(std::string_view pathText) {
    PreviewPicture picture{std::string(pathText), {}};
    const std::filesystem::path path = NativePath(pathText);
    JpegOrientation read;
    if (path.empty() || !ReadJpegOrientation(path, read)) return picture;
    // 2 to 8 both browsers take from the first segment; they differ only where it gives no turn
    // and a later one does.
    const bool turned = read.Orientation >= 2 && read.Orientation <= 8;
    if (turned || !read.LaterSegmentTurns) return picture;
    // The whole file goes into the page at each preview: a large one keeps its path, and the
    // preview may show it turned.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > PREVIEW_PICTURE_INLINE_BYTES_MAX) return picture;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) return picture;
    const std::unique_ptr<gchar, decltype(&g_free)> encoded(
        g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size()), &g_free);
    if (!encoded) return picture;
    return {"data:image/jpeg;base64," + std::string(encoded.get()), "image-orientation: none"};
}

}  // namespace kx
