#include "text/cp932_compare.h"

#include <gtest/gtest.h>

#include "text/cp932.h"

namespace kx {
namespace {

TEST(Cp932Compare, LettersFoldTrailBytesDoNot) {
    EXPECT_TRUE(EqualIgnoringCaseCp932("Html", "HTML"));
    EXPECT_FALSE(EqualIgnoringCaseCp932("Html", "HTM"));
    EXPECT_TRUE(EqualIgnoringCaseCp932(ToCp932(reinterpret_cast<const char*>(u8"東京a")),
                                       ToCp932(reinterpret_cast<const char*>(u8"東京A"))));
    // ア is 83 41: its trail byte looks like 'A', yet 83 61 is another character.
    EXPECT_FALSE(EqualIgnoringCaseCp932("\x83\x41", "\x83\x61"));
}

}  // namespace
}  // namespace kx
