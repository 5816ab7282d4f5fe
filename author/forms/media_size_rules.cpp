/*
 * Works out the numbers and choices behind the size and file controls of the media forms, without
 * touching a window. MulDiv is the shared rounding step, through which SyncSizeFields derives the
 * dependent fields and PercentPassesSizeLimit tests a percentage. A SizeUnit of 0 means pixels and
 * any other value percent. The browse specs and the message format are converted to CP932 on first
 * use and then kept.
 */
#include "forms/media_size_rules.h"

#include <strings.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "forms/form_rules.h"
#include "text/cp932.h"

namespace kx {

// Sign and magnitude are handled apart so that both signs round alike: -25 * 1 / 2 computes (50 +
// 2) / 4 = 13 and then puts the minus back.
std::int32_t MulDiv(std::int32_t x, std::int32_t y, std::int32_t z) {
    if (z == 0) return -1;
    const std::int64_t product = static_cast<std::int64_t>(x) * y;
    const bool negative = (product < 0) != (z < 0);
    const std::uint64_t magnitude = static_cast<std::uint64_t>(product < 0 ? -product : product);
    // Widened before the negation, because the smallest 32-bit value has no positive counterpart
    // in 32 bits.
    const std::uint64_t divisor = static_cast<std::uint64_t>(z < 0 ? -static_cast<std::int64_t>(z) : z);
    // A half goes to the larger magnitude: (2m + d) / 2d.
    const std::uint64_t result = (2 * magnitude + divisor) / (2 * divisor);
    if (result > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return -1;
    return negative ? -static_cast<std::int32_t>(result) : static_cast<std::int32_t>(result);
}

// The results gather in local copies and are assigned together at the end, so a false return
// leaves size untouched.
bool SyncSizeFields(MediaSize& size, PixelSize natural, SizeField edited, bool keep) {
    const std::int32_t W = natural.Width;
    const std::int32_t H = natural.Height;
    if (W == -1) return false;
    std::int32_t w = size.WidthPx, h = size.HeightPx, wp = size.WidthPercent, hp = size.HeightPercent;
    if (size.SizeUnit == 0) {
        if (edited == SizeField::WidthPx) {
            // The width is the divisor here; with 0, MulDiv would return -1 and that would be
            // stored as the percentage.
            if (W == 0) return false;
            wp = MulDiv(size.WidthPx, 100, W);
            if (keep) {
                // Taken from the typed width, not from the rounded percentage: 333 of a 1000 by
                // 1000 picture gives height 333, where its 33 % would give 330.
                h = MulDiv(size.WidthPx, H, W);
                hp = wp;
            }
        } else {
            if (H == 0) return false;
            hp = MulDiv(size.HeightPx, 100, H);
            if (keep) {
                w = MulDiv(size.HeightPx, W, H);
                wp = hp;
            }
        }
    } else if (edited == SizeField::WidthPercent) {
        // The divisor is the constant 100, so a natural dimension of 0 needs no check and gives 0
        // pixels.
        w = MulDiv(W, size.WidthPercent, 100);
        if (keep) {
            h = MulDiv(H, size.WidthPercent, 100);
            hp = size.WidthPercent;
        }
    } else {
        h = MulDiv(H, size.HeightPercent, 100);
        if (keep) {
            w = MulDiv(W, size.HeightPercent, 100);
            wp = size.HeightPercent;
        }
    }
    size.WidthPx = w;
    size.HeightPx = h;
    size.WidthPercent = wp;
    size.HeightPercent = hp;
    return true;
}

MediaSize NaturalSizeFields(MediaSize size, PixelSize natural) {
    size.WidthPx = natural.Width == -1 ? 0 : natural.Width;
    size.HeightPx = natural.Height == -1 ? 0 : natural.Height;
    size.WidthPercent = 100;
    size.HeightPercent = 100;
    return size;
}

bool PercentPassesSizeLimit(std::int32_t natural, std::int32_t percent) {
    return MulDiv(natural, percent, 100) > MEDIA_SIZE_MAX;
}

std::string ImageSizeMaxMessage() {
    // A CP932 trail byte is never 0x25, so the converted text holds no percent sign but the one of
    // %d.
    static const std::string format = Cp932Literal(u8"イメージ サイズの最大値は%dです。");
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<int>(MEDIA_SIZE_MAX));
    return buffer;
}

SizeControlsEnabling SizeControlsEnablingOf(bool fileExists, bool readable, bool shown, const MediaSize& size) {
    SizeControlsEnabling enabling;
    if (!fileExists) return enabling;
    // readable is not asked here: a size already given keeps its controls enabled even when the
    // natural size cannot be read, while the size box below is disabled.
    if (shown && size.SizeGiven == 1) {
        enabling.sizeKind = true;
        enabling.pixelRow = size.SizeUnit == 0;
        enabling.percentRow = size.SizeUnit != 0;
    }
    enabling.sizeBox = shown && readable;
    return enabling;
}

namespace {

/// A filter of the Windows file dialogs ("...|...||") in the form the dialogs here take.
std::string DialogFilter(const char8_t* windowsFilter) {
    // In CP932 the byte of '|' can also end a double-byte character, so a filter passed here must
    // end in an ASCII pattern before its closing bars.
    std::string filter = Cp932Literal(windowsFilter);
    while (!filter.empty() && filter.back() == '|') filter.pop_back();
    return filter;
}

constexpr const char8_t* PICTURE_FILTER =
    u8"すべての画像ファイル (*.jpg,*.gif,*.bmp,*.png)|*.jpg;*.gif;*.bmp;*.png|JPEG ファイル (*.jp*)|*.jp*|"
    u8"GIF ファイル (*.gif)|*.gif|BMP ファイル (*.bmp,*dib)|*.bmp;*dib|PNG ファイル (*.png)|*.png|"
    u8"すべてのファイル (*.*)|*.*||";

}  // namespace

// The function-local static is built on the first call, and the returned reference stays valid
// until the program exits.
const MediaBrowseSpec& PictureBrowseSpec() {
    static const MediaBrowseSpec spec{Cp932Literal(u8"画像ファイルを開く"), "jpg", DialogFilter(PICTURE_FILTER), true};
    return spec;
}

const MediaBrowseSpec& MovieBrowseSpec() {
    static const MediaBrowseSpec spec{
        Cp932Literal(u8"動画ファイルを開く"), "avi",
        DialogFilter(u8"すべての動画ファイル (*.avi,*.mp*,*.mov,*.wmv,*.asf)|*.avi;*.mp*;*.mov;*.wmv;*.asf|"
                     u8"AVI ファイル (*.avi)|*.avi|MPEG ファイル (*.mp*)|*.mp*|MOV ファイル (*.mov)|*.mov|"
                     u8"Windows メディア ファイル (*.wmv,*.asf)|*.wmv;*.asf|すべてのファイル (*.*)|*.*||"),
        true};
    return spec;
}

const MediaBrowseSpec& SoundBrowseSpec() {
    static const MediaBrowseSpec spec{
        Cp932Literal(u8"音声ファイルを開く"), "wav",
        DialogFilter(u8"すべての音声ファイル (*.wav,*.mp*,*.mi*)|*.wav;*.mp*;*.mi*|WAVE ファイル (*.wav)|*.wav|"
                     u8"MPEG ファイル (*.mp*)|*.mp*|MIDI ファイル (*.mi*,*.rmi)|*.mi*;*.rmi|"
                     u8"すべてのファイル (*.*)|*.*||"),
        false};
    return spec;
}

const MediaBrowseSpec& SoundPictureBrowseSpec() {
    static const MediaBrowseSpec spec{Cp932Literal(u8"画像ファイルを開く（音声用）"), "jpg",
                                      DialogFilter(PICTURE_FILTER), true};
    return spec;
}

// Entries are compared as prefixes without regard to case, so ".wave" matches ".wav" and goes to
// Sound. A kind outside the table, such as ".png", is left to the cursor position.
SoundDropTarget SoundDropTargetOf(std::string_view path) {
    const std::string ext = CKXAuthorApp::GetExtension(path);
    if (ext.empty()) return SoundDropTarget::NearerEdit;
    struct Entry {
        std::string_view ext;
        SoundDropTarget target;
    };
    static constexpr std::array<Entry, 10> entries{{
        {".wav", SoundDropTarget::Sound},    {".mp3", SoundDropTarget::Sound},   {".mid", SoundDropTarget::Sound},
        {".midi", SoundDropTarget::Sound},   {".rmi", SoundDropTarget::Sound},   {".jpg", SoundDropTarget::Picture},
        {".jpeg", SoundDropTarget::Picture}, {".gif", SoundDropTarget::Picture}, {".bmp", SoundDropTarget::Picture},
        {".dib", SoundDropTarget::Picture},
    }};
    for (const Entry& entry : entries) {
        if (ext.size() >= entry.ext.size() && strncasecmp(ext.c_str(), entry.ext.data(), entry.ext.size()) == 0) {
            return entry.target;
        }
    }
    return SoundDropTarget::NearerEdit;
}

// A tie gives false: with the cursor at 26 and the edits at 12 and 40, both distances are 14.
bool DropGoesToSoundEdit(int cursorY, int soundEditTop, int pictureEditTop) {
    return std::abs(cursorY - soundEditTop) < std::abs(cursorY - pictureEditTop);
}

bool SoundPlayCountNeedsReset(std::string_view text) { return ParseTypedNumber(text) < 1; }

}  // namespace kx
