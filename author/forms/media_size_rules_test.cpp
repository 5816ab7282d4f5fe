/*
 * Checks the window-free rules of the media forms' size and file controls, mostly through tables
 * of cases run in a loop. Each loop names its row with SCOPED_TRACE and uses EXPECT macros, so one
 * failing row is identified and the rows after it still run. Sized builds the size records that
 * the size and enabling tests start from and compare with.
 */
#include "forms/media_size_rules.h"

#include <gtest/gtest.h>

#include "text/cp932.h"

namespace kx {
namespace {

// Covers both signs at a half, a plain round down and up (33.3 to 33, 66.7 to 67), and the two
// refusals. The row 2000000000 * 3 / 4 has a product beyond 32 bits but a result within them, so
// it fails if the intermediate is narrowed; 2000000000 * 4 / 1 is refused for its result.
TEST(MediaSizeRules, MulDivRoundsHalvesAwayFromZeroAndRefusesWhatItCannotGive) {
    struct Case {
        std::int32_t x, y, z, expected;
    } cases[] = {
        {25, 1, 2, 13},    {225, 1, 2, 113},  {-25, 1, 2, -13}, {25, -1, 2, -13},  {1, 100, 3, 33},
        {2, 100, 3, 67},   {320, 100, 640, 50}, {7, 3, 0, -1},  {2000000000, 4, 1, -1},
        {2000000000, 3, 4, 1500000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " * " << c.y << " / " << c.z);
        EXPECT_EQ(MulDiv(c.x, c.y, c.z), c.expected);
    }
}

// SizeGiven is set to 1, so a test that needs a size not given must clear it afterwards. The
// arguments run pixels, percentages, then unit, with 0 for pixels.
MediaSize Sized(std::int32_t w, std::int32_t h, std::int32_t wp, std::int32_t hp, std::int32_t unit) {
    MediaSize size;
    size.SizeGiven = 1;
    size.WidthPx = w;
    size.HeightPx = h;
    size.WidthPercent = wp;
    size.HeightPercent = hp;
    size.SizeUnit = unit;
    return size;
}

// The rows differ in unit, edited field and keep. "height leads for another field" passes a
// percentage field while the unit is pixels, and still expects height 120 of 480 to give 25 % and
// width 160. In "112.5 rounds up", 150 * 240 / 320 gives height 113 and both percentages are 47.
TEST(MediaSizeRules, DependentFieldsFollowTheEditedField) {
    struct Case {
        const char* what;
        MediaSize before;
        PixelSize natural;
        SizeField edited;
        bool keep;
        bool written;
        std::int32_t w, h, wp, hp;
    } cases[] = {
        {"pixel width with aspect", Sized(320, 480, 100, 100, 0), {640, 480}, SizeField::WidthPx, true, true, 320, 240, 50, 50},
        {"112.5 rounds up", Sized(150, 240, 100, 100, 0), {320, 240}, SizeField::WidthPx, true, true, 150, 113, 47, 47},
        {"width without aspect", Sized(1, 5, 100, 100, 0), {3, 5}, SizeField::WidthPx, false, true, 1, 5, 33, 100},
        {"width 2 of 3", Sized(2, 5, 100, 100, 0), {3, 5}, SizeField::WidthPx, false, true, 2, 5, 67, 100},
        {"height leads for another field", Sized(10, 120, 100, 100, 0), {640, 480}, SizeField::WidthPercent, true, true, 160, 120, 25, 25},
        {"percent width with aspect", Sized(0, 0, 50, 100, 1), {640, 480}, SizeField::WidthPercent, true, true, 320, 240, 50, 50},
        {"percent height without aspect", Sized(640, 480, 100, 25, 1), {640, 480}, SizeField::HeightPercent, false, true, 640, 120, 100, 25},
        {"empty percent gives no pixels", Sized(640, 480, 0, 100, 1), {640, 480}, SizeField::WidthPercent, true, true, 0, 0, 0, 0},
        {"unreadable size writes nothing", Sized(5, 6, 7, 8, 0), {-1, -1}, SizeField::WidthPx, true, false, 5, 6, 7, 8},
        {"natural width 0", Sized(5, 6, 7, 8, 0), {0, 10}, SizeField::WidthPx, true, false, 5, 6, 7, 8},
        {"natural height 0", Sized(5, 6, 7, 8, 0), {10, 0}, SizeField::HeightPx, true, false, 5, 6, 7, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SyncSizeFields edits its argument in place, so each row works on a copy.
        MediaSize size = c.before;
        EXPECT_EQ(SyncSizeFields(size, c.natural, c.edited, c.keep), c.written);
        // The four fields are compared for refused rows too, which proves that a false return has
        // written nothing.
        EXPECT_EQ(size.WidthPx, c.w);
        EXPECT_EQ(size.HeightPx, c.h);
        EXPECT_EQ(size.WidthPercent, c.wp);
        EXPECT_EQ(size.HeightPercent, c.hp);
    }
}

TEST(MediaSizeRules, NaturalSizeAndTheLimitOfAPercentage) {
    // The unit is 1 here, so the comparisons below also show that the unit survives while all four
    // size fields are replaced.
    const MediaSize before = Sized(1, 2, 3, 4, 1);
    const MediaSize natural = NaturalSizeFields(before, {640, 480});
    EXPECT_EQ(natural, Sized(640, 480, 100, 100, 1));
    EXPECT_EQ(NaturalSizeFields(before, {-1, -1}), Sized(0, 0, 100, 100, 1));

    // 5000 at 300 % is 15000 pixels, and at 199 % it is 9950. A result of exactly 9999 is still
    // allowed, and an unknown natural size of -1 never reaches the limit.
    EXPECT_TRUE(PercentPassesSizeLimit(5000, 300));
    EXPECT_FALSE(PercentPassesSizeLimit(5000, 199));
    EXPECT_FALSE(PercentPassesSizeLimit(9999, 100));
    EXPECT_FALSE(PercentPassesSizeLimit(-1, 9999));
    EXPECT_EQ(ImageSizeMaxMessage(), Cp932Literal(u8"イメージ サイズの最大値は9999です。"));
}

// The expected values are listed as size box, size kind, pixel row, percent row. The "unreadable
// size" row sets the two conditions apart: the box is off, but the unit controls and the pixel row
// stay on because a size is given.
TEST(MediaSizeRules, EnablingNeedsTheFileAReadableSizeAndOpensOnlyTheChosenRow) {
    const MediaSize pixels = Sized(1, 1, 100, 100, 0);
    const MediaSize percent = Sized(1, 1, 100, 100, 1);
    MediaSize notGiven = pixels;
    notGiven.SizeGiven = 0;
    struct Case {
        const char* what;
        bool exists, readable, shown;
        MediaSize size;
        SizeControlsEnabling expected;
    } cases[] = {
        {"missing file", false, true, true, pixels, {}},
        {"pixels", true, true, true, pixels, {true, true, true, false}},
        {"percent", true, true, true, percent, {true, true, false, true}},
        {"size not given", true, true, true, notGiven, {true, false, false, false}},
        {"unreadable size", true, false, true, pixels, {false, true, true, false}},
        {"picture not shown", true, true, false, pixels, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SizeControlsEnablingOf(c.exists, c.readable, c.shown, c.size), c.expected);
    }
}

TEST(MediaSizeRules, BrowseDialogsOfferTheirKinds) {
    EXPECT_EQ(PictureBrowseSpec().title, Cp932Literal(u8"画像ファイルを開く"));
    EXPECT_EQ(PictureBrowseSpec().defaultExtension, "jpg");
    // The last four characters show that the closing "||" was removed and the final pattern kept.
    EXPECT_EQ(PictureBrowseSpec().filter.substr(PictureBrowseSpec().filter.size() - 4), "|*.*");
    EXPECT_EQ(PictureBrowseSpec().filter, SoundPictureBrowseSpec().filter);
    EXPECT_EQ(SoundPictureBrowseSpec().title, Cp932Literal(u8"画像ファイルを開く（音声用）"));
    EXPECT_EQ(MovieBrowseSpec().defaultExtension, "avi");
    EXPECT_TRUE(MovieBrowseSpec().startsInPictures);
    EXPECT_EQ(SoundBrowseSpec().defaultExtension, "wav");
    EXPECT_FALSE(SoundBrowseSpec().startsInPictures);
    // rfind with position 0 can match only at the start, so this tests that the filter begins with
    // the combined sound entry.
    EXPECT_EQ(SoundBrowseSpec().filter.rfind(Cp932Literal(u8"すべての音声ファイル (*.wav,*.mp*,*.mi*)|*.wav;*.mp*;*.mi*|"), 0), 0u);
}

// Mixed-case names show that case is ignored. "/m/a.wave" matches by its first four characters,
// while "/m/a.jp" is shorter than the entries it resembles and matches none.
TEST(MediaSizeRules, AFileDroppedOnTheSoundFormGoesByItsExtension) {
    struct Case {
        const char* path;
        SoundDropTarget expected;
    } cases[] = {
        {"/m/a.WAV", SoundDropTarget::Sound},        {"/m/a.mp3", SoundDropTarget::Sound},
        {"/m/a.midi", SoundDropTarget::Sound},       {"/m/a.rmi", SoundDropTarget::Sound},
        {"/m/a.jpeg", SoundDropTarget::Picture},     {"/m/a.Gif", SoundDropTarget::Picture},
        {"/m/a.png", SoundDropTarget::NearerEdit},   {"/m/noext", SoundDropTarget::NearerEdit},
        {"/m/a.jp", SoundDropTarget::NearerEdit},    {"/m/a.wave", SoundDropTarget::Sound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(SoundDropTargetOf(c.path), c.expected);
    }
    EXPECT_TRUE(DropGoesToSoundEdit(10, 12, 40));
    EXPECT_FALSE(DropGoesToSoundEdit(26, 12, 40));  // a tie goes to the picture
    EXPECT_FALSE(DropGoesToSoundEdit(39, 12, 40));
}

// The boundary lies between "0" and "1"; an empty edit counts as below it.
TEST(MediaSizeRules, ASoundPlaysAtLeastOnce) {
    EXPECT_TRUE(SoundPlayCountNeedsReset(""));
    EXPECT_TRUE(SoundPlayCountNeedsReset("0"));
    EXPECT_FALSE(SoundPlayCountNeedsReset("1"));
    EXPECT_FALSE(SoundPlayCountNeedsReset("999"));
}

}  // namespace
}  // namespace kx
