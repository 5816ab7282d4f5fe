// The orientation a JPEG file's EXIF data gives its picture: how the stored rows are turned
// for showing, as browsers show them (image-orientation: from-image).
#pragma once

#include <cstddef>
#include <cstdint>

namespace kx {

/// The orientation tag (0x0112) of the first directory (IFD0) of an APP1 segment's data, which
/// begins "Exif\0\0" and a TIFF header in either byte order: 1 to 8 (1 for a value out of that
/// range), 0 when the segment is no EXIF segment or holds no such tag as a single SHORT. Every
/// offset and count is checked against size: cut or lying data gives 0, never a read past it.
[[nodiscard]] int ExifOrientation(const unsigned char* data, std::size_t size);

/// Whether the orientation (1 to 8) shows the stored picture turned a quarter, its width and
/// height swapped (5 to 8).
[[nodiscard]] constexpr bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

}  // namespace kx
