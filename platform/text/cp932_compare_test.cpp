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

/// A character the code page holds twice is one character in either form: a name given in one
/// comes back from a system that names files in Unicode in the other, and is the same name.
TEST(Cp932Compare, ACharacterHeldTwiceIsOneInEitherForm) {
    struct Case {
        const char* what;
        std::string given;     ///< as the program named it
        std::string returned;  ///< as a Unicode system gives it back
        bool same;
    };
    const Case cases[] = {
        {"an NEC-selected IBM extension (row 89) and its IBM form", "\xED\x40.htm", "\xFA\x5C.htm", true},
        {"an NEC-selected Roman numeral (row 92) and its IBM form", "\xEE\xEF", "\xFA\x40", true},
        {"an IBM not sign (row 115) and the standard one", "\xFA\x54", "\x81\xCA", true},
        {"an NEC row 13 Roman numeral and its IBM form", "\x87\x54", "\xFA\x4A", true},
        {"two characters that are two", "\xED\x40", "\xED\x41", false},
        {"a byte that is no character is only itself", "bad\x81", "bad\x81", true},
        {"a byte that is no character and another", "bad\x81", "bad?", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SameCp932Characters(c.given, c.returned), c.same);
        EXPECT_EQ(SameCp932Characters(c.returned, c.given), c.same);
    }
    EXPECT_EQ(Cp932OneForm("\xED\x40\x83\x41" "a"), "\xFA\x5C\x83\x41" "a");
}

}  // namespace
}  // namespace kx
