#include "document/fixed_text.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp932.h"

namespace kx {
namespace {

TEST(FixedText, HoldsAtMostOneByteLessThanItsSizeCutOnACharacterBoundary) {
    const std::string kanji = Cp932Literal(u8"表");  // 0x95 0x5C: two bytes
    struct Case {
        const char* what;
        std::string assigned;
        std::string held;
    };
    const Case cases[] = {
        {"fits", "abcd", "abcd"},
        {"one byte too long", "abcde", "abcd"},
        {"two-byte character across the limit", "abc" + kanji, "abc"},
        {"two-byte character at the limit", "ab" + kanji + "x", "ab" + kanji},
        {"stops at a zero byte", std::string("ab\0cd", 5), "ab"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixedText<5> field;
        field = c.assigned;
        EXPECT_EQ(field.str(), c.held);
        EXPECT_EQ(FixedText<5>::Fits(c.assigned), c.assigned == c.held);
    }
}

TEST(FixedText, ALoneLeadByteIsCutOnlyWhereItFillsTheField) {
    // A text shorter than the field is kept whole without being walked character by character;
    // one that fills it is walked, and a lead byte in its last place has no room for its trail.
    struct Case {
        const char* what;
        std::string assigned;
        std::string held;
    };
    const Case cases[] = {
        {"lead byte last, field not full", "ab\x95", "ab\x95"},
        {"lead byte last, field full", "abc\x95", "abc"},
        {"shorter text after a longer one", "z", "z"},
    };
    FixedText<5> field = "abcd";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        field = c.assigned;
        EXPECT_EQ(field.str(), c.held);
    }
}

TEST(FixedText, ComparesByItsText) {
    FixedText<8> a = "0102";
    const FixedText<8> b("0102");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, "0102");
    a = "000309";
    EXPECT_NE(a, b);
    EXPECT_EQ(FixedText<8>(), "");
}

}  // namespace
}  // namespace kx
