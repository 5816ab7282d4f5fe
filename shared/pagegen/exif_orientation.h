// The orientation a JPEG file's EXIF data gives its picture: how the stored rows are turned
// for showing, as browsers show them (image-orientation: from-image).
#pragma once

#include <cstddef>
#include <cstdint>

namespace kx {

/// Whether an APP1 segment's data is EXIF data as a browser takes it: "Exif", a zero byte, a
/// fill byte of any value, and at least one byte after them. Only the first such segment of a
/// file is read for the orientation; the ones after it are not consulted.
[[nodiscard]] bool IsExifSegment(const unsigned char* data, std::size_t size);

/// The orientation tag (0x0112) of the first directory (IFD0) of an EXIF segment's data (one
/// IsExifSegment takes) whose TIFF header is in either byte order: the first such tag held as a
/// single SHORT of 1 to 8 (a tag of another type, count or value is passed over), or 0 when the
/// data is no EXIF data or holds no such tag. Every offset and count is checked against size:
/// cut or lying data gives what its whole entries give, never a read past it.
[[nodiscard]] int ExifOrientation(const unsigned char* data, std::size_t size);

/// Whether the orientation (1 to 8) shows the stored picture turned a quarter, its width and
/// height swapped (5 to 8).
[[nodiscard]] constexpr bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

}  // namespace kx
