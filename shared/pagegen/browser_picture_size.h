// The size of the picture that the preview's browser decodes from a WebP, AVIF/HEIF or icon
// file, found from the file's contents: the browser tells these apart by their bytes, never by
// the file's name.
#pragma once

#include <cstdint>
#include <filesystem>

namespace kx {

/// What a file's header bytes declare of a picture the browser decodes beyond JPEG, GIF, BMP
/// and PNG.
struct DeclaredPicture {
    /// The bytes are a WebP (RIFF "WEBP"), AVIF or HEIF ("ftyp" with an image brand) or icon
    /// (ICO, CUR) file.
    bool known = false;
    /// The largest width and the largest height the file declares (an icon or an AVIF file may
    /// hold several pictures); -1 each when the file is known but its sizes cannot be read, all
    /// of them (a cut or damaged header, a box past the end, more boxes than are looked at).
    std::int64_t width = -1;
    std::int64_t height = -1;
};

/// Reads the picture sizes the file at path declares. Never fails: a missing or unreadable file,
/// or one of another kind, gives a DeclaredPicture that is not known.
[[nodiscard]] DeclaredPicture ReadDeclaredPicture(const std::filesystem::path& path);

}  // namespace kx
