#include "pagegen/preview_picture_style.h"

#include "pagegen/jpeg_header.h"
#include "path/path_codec.h"

namespace kx {

std::string PreviewPictureStyle(std::string_view pathText) {
    const std::filesystem::path path = NativePath(pathText);
    int orientation = 0;
    if (path.empty() || !ReadJpegOrientation(path, orientation)) return {};
    // 1 shows the stored picture as it is; 2 to 8 both browsers take from the first segment.
    return orientation >= 2 && orientation <= 8 ? std::string() : std::string("image-orientation: none");
}

}  // namespace kx
