// The rules of the media forms' file and size controls that need no window: the proportional
// arithmetic of the size fields, which controls the rules enable, the size limit, and the file
// kinds each browse button offers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "document/media_records.h"
#include "pagegen/media_size_probe.h"

namespace kx {

/// The largest pixel size a percentage may give, and the digits the size edits take ("9999").
inline constexpr std::int32_t MEDIA_SIZE_MAX = 9999;
inline constexpr int MEDIA_SIZE_DIGITS = 4;
/// The largest play count and the digits its edit takes ("999").
inline constexpr std::int32_t PLAY_COUNT_MAX = 999;
inline constexpr int PLAY_COUNT_DIGITS = 3;

/// x * y / z with a 64-bit intermediate, rounded to the nearest integer with a half going to the
/// larger magnitude; -1 for a divisor 0 or a result beyond 32 bits.
[[nodiscard]] std::int32_t MulDiv(std::int32_t x, std::int32_t y, std::int32_t z);

/// The size field the author just changed.
enum class SizeField { WidthPx, HeightPx, WidthPercent, HeightPercent };

/// Recomputes the fields that depend on edited (already changed in size) from the natural size:
/// in pixels the edited dimension's percentage, and with keep the other dimension too; in
/// percent the pixels, and with keep the other dimension with the same percentage. Any field
/// but the pixel width leads with the height in pixels and the width percentage in percent.
/// False when nothing may be written: the natural size is unknown, or in pixels the leading
/// natural dimension is 0.
bool SyncSizeFields(MediaSize& size, PixelSize natural, SizeField edited, bool keep);

/// The size fields after a new file: the natural size in pixels (0 for an unknown dimension)
/// at 100 %; the other fields unchanged.
[[nodiscard]] MediaSize NaturalSizeFields(MediaSize size, PixelSize natural);

/// True when a typed percentage of the natural dimension would pass MEDIA_SIZE_MAX pixels.
[[nodiscard]] bool PercentPassesSizeLimit(std::int32_t natural, std::int32_t percent);
/// "イメージ サイズの最大値は%dです。" with MEDIA_SIZE_MAX (CP932).
[[nodiscard]] std::string ImageSizeMaxMessage();

/// Which controls of the size group the enabling rule enables.
struct SizeControlsEnabling {
    bool sizeBox = false;   ///< "サイズを指定する(&S)"
    bool sizeKind = false;  ///< keep aspect and the two unit radios
    bool pixelRow = false;
    bool percentRow = false;
    friend bool operator==(const SizeControlsEnabling&, const SizeControlsEnabling&) = default;
};
/// The enabling rule: nothing without the file; the size box needs a readable natural size;
/// only the chosen unit's row while a size is given. shown is false while the form does not show
/// the picture at all (a sound that shows something else).
[[nodiscard]] SizeControlsEnabling SizeControlsEnablingOf(bool fileExists, bool readable, bool shown,
                                                          const MediaSize& size);

/// What a browse button's file dialog shows (CP932 texts; the filter in the "name|pattern|..."
/// form the dialogs take, without a closing "||").
struct MediaBrowseSpec {
    std::string title;
    std::string defaultExtension;
    std::string filter;
    bool startsInPictures = true;  ///< first folder My Pictures, else My Documents
};
[[nodiscard]] const MediaBrowseSpec& PictureBrowseSpec();
[[nodiscard]] const MediaBrowseSpec& MovieBrowseSpec();
[[nodiscard]] const MediaBrowseSpec& SoundBrowseSpec();
[[nodiscard]] const MediaBrowseSpec& SoundPictureBrowseSpec();

/// Where a file dropped on the sound form goes, by its extension.
enum class SoundDropTarget { Sound, Picture, NearerEdit };
[[nodiscard]] SoundDropTarget SoundDropTargetOf(std::string_view path);
/// For a file of another kind: true when the cursor is strictly nearer (vertically) to the top
/// of the sound edit than to the top of the picture edit.
[[nodiscard]] bool DropGoesToSoundEdit(int cursorY, int soundEditTop, int pictureEditTop);

/// True when the typed play count of a sound is below 1 (an empty edit included): the edit is
/// then put to "1".
[[nodiscard]] bool SoundPlayCountNeedsReset(std::string_view text);

}  // namespace kx
