// The one rule the program compares the display's times by, across the wrap of its 32-bit clock
// and with none seen kept apart from every time the clock shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "gui/display_time.h"

namespace kx {
namespace {

using Time = std::optional<std::uint32_t>;

TEST(DisplayTime, ALaterTimeIsLaterOnEitherSideOfTheMiddleOfTheClockAndAcrossItsWrap) {
    struct Case {
        std::uint32_t earlier, later;
    };
    // A display up a day, up 25 to 49 days (past 2^31 ms), and one whose clock wrapped round.
    for (const Case c : {Case{1000, 1001}, Case{0, 5000}, Case{0x7FFFFFFFU, 0x80000000U},
                         Case{0x80000000U, 0x80000010U}, Case{0xC0000000U, 0xC0001000U}, Case{0xFFFFFFF0U, 0x10U},
                         Case{0xFFFFFFFFU, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.earlier << " then " << c.later);
        EXPECT_TRUE(DisplayTimeBefore(c.earlier, c.later));
        EXPECT_FALSE(DisplayTimeBefore(c.later, c.earlier));
        EXPECT_TRUE(DisplayTimeLater(c.later, c.earlier));
        EXPECT_FALSE(DisplayTimeLater(c.earlier, c.later));
        EXPECT_EQ(LaterDisplayTime(c.earlier, c.later), Time(c.later));
        EXPECT_EQ(LaterDisplayTime(c.later, c.earlier), Time(c.later));
    }
    EXPECT_FALSE(DisplayTimeBefore(0x80000000U, 0x80000000U));
    EXPECT_FALSE(DisplayTimeLater(0x80000000U, 0x80000000U));
}

TEST(DisplayTime, NoneSeenGivesWayToAnyTimeTheClockShows) {
    // Past 2^31 ms a time compares as earlier than 0; none seen is no time at all.
    for (const std::uint32_t time : {0U, 1U, 0x7FFFFFFFU, 0x80000000U, 0x80000001U, 0xFFFFFFFFU}) {
        SCOPED_TRACE(time);
        EXPECT_EQ(LaterDisplayTime(std::nullopt, time), Time(time));
        EXPECT_EQ(LaterDisplayTime(time, std::nullopt), Time(time));
    }
    EXPECT_EQ(LaterDisplayTime(std::nullopt, std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace kx
