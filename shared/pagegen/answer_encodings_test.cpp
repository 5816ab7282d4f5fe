/*
 * Pins down how answer data is encoded on a page and read back. The character-code tests compare
 * fixed pairs of text and codes, then send texts through both directions. The hidden numbers lie
 * among digits from a random source, so no whole string can be expected: those tests check the
 * length, that there are only digits, and the group that carries the value, then reveal it at the
 * position it was hidden at. The last test reads outside the text, where a result is still
 * defined.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "pagegen/html_template_writer.h"
#include "text/cp932.h"

namespace kx {
namespace {

using W = CHtmlTemplateWriter;

// An empty text passes too, so the tests check the size beside it.
bool AllDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TEST(EncodeCharCodes, WritesTheUtf16CodeOfEveryCharacter) {
    struct Case {
        std::string text;
        std::string withCommas;
        std::string without;
    };
    // Without commas the codes run together and 979899 no longer shows where one ends, so only the
    // comma form can be decoded.
    const Case cases[] = {
        {"", "", ""},
        {"abc", "97,98,99", "979899"},
        {"a", "97", "97"},
        {Cp932Literal(u8"あ"), "12354", "12354"},
        {Cp932Literal(u8"ｱA"), "65393,65", "6539365"},    // half-width katakana keeps the next one
        {Cp932Literal(u8"表\\"), "34920,92", "3492092"},  // trail byte 0x5C is not a backslash
        {"\x82", "63", "63"},                              // a lone lead byte counts as "?"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withCommas);
        EXPECT_EQ(W::EncodeCharCodes(c.text, true), c.withCommas);
        EXPECT_EQ(W::EncodeCharCodes(c.text, false), c.without);
    }
}

TEST(DecodeCharCodes, TurnsCodesBackIntoText) {
    struct Case {
        std::string codes;
        std::string text;
    };
    const Case cases[] = {
        {"97,98,99", "abc"},
        {"", ""},
        {"0", ""},
        {"12354", Cp932Literal(u8"あ")},
        {"65393,65", Cp932Literal(u8"ｱA")},
        {"8364", "?"},             // the euro sign has no CP932 form
        {"55357,56832", "??"},     // each half of a surrogate pair stands alone
        {" +97,98x,,-65439", "aba"},  // atoi rules; the low 16 bits of -65439 are 0x0061
        {"65633", "a"},            // low 16 bits
        {"000000097", "a"},        // nine characters are allowed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes);
        // Starts as true, so the check below holds only if the decoder itself clears it.
        bool refused = true;
        EXPECT_EQ(W::DecodeCharCodes(c.codes, &refused), c.text);
        EXPECT_FALSE(refused);
    }
}

TEST(DecodeCharCodes, RefusesAFieldLongerThanNineCharacters) {
    // The length of the field counts, not its number: leading zeros and blanks push 97 and 98 over
    // the limit.
    for (const std::string codes : {"0000000097", "97,98,1234567890", "97,         98"}) {
        SCOPED_TRACE(codes);
        bool refused = false;
        // A refusal drops the whole text, even the codes read before the long field.
        EXPECT_EQ(W::DecodeCharCodes(codes, &refused), "");
        EXPECT_TRUE(refused);
    }
    // The refused argument may be left out; the result is the same empty text.
    EXPECT_EQ(W::DecodeCharCodes("9999999999999999999999"), "");
}

TEST(CharCodes, RoundTrip) {
    for (const char8_t* utf8 : {u8"password", u8"パスワード", u8"ﾊﾟｽﾜｰﾄﾞ123", u8"a,b 教材\\①",
                                u8" \t~"}) {
        const std::string text = Cp932Literal(utf8);
        SCOPED_TRACE(reinterpret_cast<const char*>(utf8));
        bool refused = true;
        EXPECT_EQ(W::DecodeCharCodes(W::EncodeCharCodes(text, true), &refused), text);
        EXPECT_FALSE(refused);
    }
}

TEST(HideNumberInRandomDigits, RevealsEveryValueAtEveryPosition) {
    // At the last position the largest sum, 10 + position + offset, is 999. One more would take
    // four digits, of which the reveal reads three.
    for (int position = 0; position <= 1000 - 11 - ANSWER_VALUE_OFFSET3; ++position) {
        for (int value = 0; value <= 10; ++value) {
            const std::string hidden = W::HideNumberInRandomDigits(value, position);
            ASSERT_EQ(W::RevealNumberInRandomDigits(hidden, position), value)
                << "value " << value << " position " << position;
        }
    }
}

TEST(HideNumberInRandomDigits, HasItsGroupsWhereTheyBelong) {
    struct Case {
        int position;
        std::size_t digits;
    };
    // Position 0 gives 80 groups, 79 x 2 + 3 = 161 digits. Position 19 is still under 50 groups
    // and gets 99, so 199 digits; position 20 gets just 50, so 101; position 300 gets 330, so 661.
    for (const Case c : {Case{0, 161}, Case{19, 199}, Case{20, 101}, Case{300, 661}}) {
        SCOPED_TRACE(c.position);
        const std::string hidden = W::HideNumberInRandomDigits(4, c.position);
        EXPECT_EQ(hidden.size(), c.digits);
        EXPECT_TRUE(AllDigits(hidden));
        char group[16];
        std::snprintf(group, sizeof group, "%03d", 4 + c.position + ANSWER_VALUE_OFFSET3);
        // Two digits stand for every position before the value, so its group starts at 2 x
        // position.
        EXPECT_EQ(hidden.substr(2 * c.position, 3), group);
    }
    // A value group of 1000 or more keeps all its digits.
    const int big = 1000 - ANSWER_VALUE_OFFSET3;
    EXPECT_EQ(W::HideNumberInRandomDigits(big, 0).substr(0, 4), "1000");
    // 79 random groups of two digits and the four of the value.
    EXPECT_EQ(W::HideNumberInRandomDigits(big, 0).size(), 162u);
}

TEST(HideNumber, RevealsEveryValueAtEveryPosition) {
    for (int position = 0; position < 80; ++position) {
        // The sum stays below 100, because HideNumber keeps two digits only.
        for (int value = 0; value + position + ANSWER_VALUE_OFFSET < 100; ++value) {
            const std::string hidden = W::HideNumber(value, position);
            ASSERT_EQ(hidden.size(), 160u);
            ASSERT_EQ(W::RevealNumber(hidden, position), value)
                << "value " << value << " position " << position;
        }
    }
    // Only two digits are kept, and position 80 has no group at all.
    const std::string wrapped = W::HideNumber(100, 5);
    // The sum has three digits here; dropping the first leaves the two that are kept.
    EXPECT_EQ(wrapped.substr(10, 2), std::to_string(100 + 5 + ANSWER_VALUE_OFFSET).substr(1));
    const std::string none = W::HideNumber(3, 80);
    EXPECT_EQ(none.size(), 160u);
    EXPECT_TRUE(AllDigits(none));
}

TEST(RevealNumber, ReadsWhatIsThereOutsideTheText) {
    // Nothing to read counts as 0, so just position and offset are taken off.
    EXPECT_EQ(W::RevealNumberInRandomDigits("", 3), -3 - ANSWER_VALUE_OFFSET3);
    EXPECT_EQ(W::RevealNumberInRandomDigits("12", 0), 12 - ANSWER_VALUE_OFFSET3);
    EXPECT_EQ(W::RevealNumber("1234", 40), -40 - ANSWER_VALUE_OFFSET);
    // The start of -2 is moved to 0, which reads "12"; taking off position -1 adds 1.
    EXPECT_EQ(W::RevealNumber("1234", -1), 12 + 1 - ANSWER_VALUE_OFFSET);
}

}  // namespace
}  // namespace kx
