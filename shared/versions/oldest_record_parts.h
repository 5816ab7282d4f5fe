// Groups of record fields that the oldest versions store otherwise than version 310, or that
// their own record readers read as version 310 does: the text style without the font size, and
// the size of a medium in pixels alone.
#pragma once

#include "document/media_records.h"
#include "document/text_records.h"

namespace kx {

/// The fields of a FontStyle before the font size, in the order FontStyleSizeLast reads them
/// (versions below 200); the font size becomes the first one (0).
template <class Io>
void FontStyleWithoutSize(Io& io, FontStyle& font) {
    io.Int(font.Heading);
    io.Int(font.Bold);
    io.Int(font.Italic);
    io.Int(font.Underline);
    io.Int(font.ColorSpecified);
    io.Int(font.Color);
    io.Missing(font.FontSize, 0);
}

/// The size of a medium in versions below 200: whether it is given and the size in pixels. The
/// size in per cent is the medium's own (100 by 100) with the aspect kept, the unit pixels.
template <class Io>
void MediaSizeInPixels(Io& io, MediaSize& size) {
    io.Int(size.SizeGiven);
    io.Int(size.WidthPx);
    io.Int(size.HeightPx);
    io.Missing(size.WidthPercent, 100);
    io.Missing(size.HeightPercent, 100);
    io.Missing(size.KeepAspect, 1);
    io.Missing(size.SizeUnit, 0);
}

}  // namespace kx
