// The check every picture an author names for a page passes before it is taken.
#pragma once

#include <string_view>

namespace kx {

class DocumentHost;

/// Whether the picture file named by path (CP932) may be taken: it fits the bounds of our
/// picture reader (CMediaSizeProbe::JudgePicture), or it is no picture. One that does not fit
/// is refused with its message, shown by host: CMediaSizeProbe::PictureTooLargeMessage, or
/// CMediaSizeProbe::PictureSidesNotReadMessage for one whose sides cannot be read whole.
[[nodiscard]] bool PictureFitsOrTell(DocumentHost& host, std::string_view path);

}  // namespace kx
