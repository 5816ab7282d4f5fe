/*
 * Checks the window-free form rules by feeding them literal inputs, with no application object or
 * window set up. Three tests walk a table of cases and name the current input through
 * SCOPED_TRACE, so that a failing row can be told from its neighbours. The drop distance and
 * border tests state their expectations directly.
 */
#include "forms/root_form_rules.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

// The six-digit row shows that five digits are a minimum width and that the display applies no
// upper limit.
TEST(RootFormRules, MaterialIdShownWithFiveDigitsOnlyAboveZero) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"42", "00042"}, {"00042", "00042"}, {"32767", "32767"}, {"123456", "123456"},
        {"", ""},        {"0", ""},          {"000", ""},        {"abc", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(MaterialIdShown(c.stored), c.shown);
    }
}

// The rows at 59 and 32767 fix the limit itself as allowed, and the long row of nines passes only
// if parsing does not wrap around.
TEST(RootFormRules, NumbersAboveTheirLimitAreReplacedByTheLimit) {
    const struct {
        const char* typed;
        std::int32_t max;
        std::optional<std::string> replacement;
    } cases[] = {
        {"75", TIME_LIMIT_SECONDS_MAX, "59"}, {"59", TIME_LIMIT_SECONDS_MAX, std::nullopt},
        {"5", TIME_LIMIT_SECONDS_MAX, std::nullopt}, {"", TIME_LIMIT_SECONDS_MAX, std::nullopt},
        {"40000", MATERIAL_ID_MAX, "32767"}, {"32767", MATERIAL_ID_MAX, std::nullopt},
        {"32768", MATERIAL_ID_MAX, "32767"}, {"99999999999999999999", MATERIAL_ID_MAX, "32767"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(NumberAboveLimit(c.typed, c.max), c.replacement);
    }
}

// ".jpgx" may be longer than a listed extension, but ".jp" is shorter than all of them and must
// not match.
TEST(RootFormRules, DroppedFilesGoByTheBeginningOfTheirExtension) {
    const struct {
        const char* path;
        DropTarget target;
    } cases[] = {
        {"/p/a.jpg", DropTarget::BackgroundImage},  {"/p/a.JPEG", DropTarget::BackgroundImage},
        {"/p/a.gif", DropTarget::BackgroundImage},  {"/p/a.bmp", DropTarget::BackgroundImage},
        {"/p/a.dib", DropTarget::BackgroundImage},  {"/p/a.jpgx", DropTarget::BackgroundImage},
        {"/p/a.HTML", DropTarget::NextMaterial},    {"/p/a.htm", DropTarget::NextMaterial},
        {"/p/a.htmx", DropTarget::NextMaterial},    {"/p/a.png", DropTarget::NearerEdit},
        {"/p/a.jp", DropTarget::NearerEdit},        {"/p/noextension", DropTarget::NearerEdit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DropTargetOf(c.path), c.target);
    }
}

TEST(RootFormRules, UnknownDropGoesToTheNearerTopEdgeAndATieToTheNextMaterial) {
    EXPECT_TRUE(DropGoesToImageEdit(100, 90, 200));
    EXPECT_FALSE(DropGoesToImageEdit(180, 90, 200));
    EXPECT_FALSE(DropGoesToImageEdit(145, 90, 200));  // 55 each way
    // The pointer is above both edits, at distances of 40 and 150, so signed differences would not
    // do.
    EXPECT_TRUE(DropGoesToImageEdit(50, 90, 200));
}

TEST(RootFormRules, BorderScoreTwoNeedsScormAndItsBox) {
    EXPECT_FALSE(BorderEnablingOf(false, true).outer);
    EXPECT_FALSE(BorderEnablingOf(false, true).middle);
    EXPECT_TRUE(BorderEnablingOf(true, false).outer);
    EXPECT_FALSE(BorderEnablingOf(true, false).middle);
    EXPECT_TRUE(BorderEnablingOf(true, true).middle);
}

}  // namespace
}  // namespace kx
