#include "text/cp932.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>

namespace kx {
namespace {

std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(Cp932, RoundTripsCharactersThatOtherTablesMap) {
    struct Case {
        const char8_t* utf8;
        std::string cp932;
    };
    const Case cases[] = {
        {u8"①", Bytes({0x87, 0x40})},   {u8"～", Bytes({0x81, 0x60})},    {u8"髙", Bytes({0xFB, 0xFC})},
        {u8"㈱", Bytes({0x87, 0x8A})},   {u8"\\", Bytes({0x5C})},          {u8"ｱ", Bytes({0xB1})},
        {u8"教材", Bytes({0x8B, 0xB3, 0x8D, 0xDE})},
    };
    for (const Case& c : cases) {
        const std::string utf8(reinterpret_cast<const char*>(c.utf8));
        SCOPED_TRACE(utf8);
        const ConvertedText to = Cp932FromUtf8(utf8);
        EXPECT_EQ(to.text, c.cp932);
        EXPECT_FALSE(to.lossy);
        const ConvertedText back = Utf8FromCp932(to.text);
        EXPECT_EQ(back.text, utf8);
        EXPECT_FALSE(back.lossy);
    }
}

TEST(Cp932, WaveDashBecomesFullWidthTilde) {
    EXPECT_EQ(ToCp932(reinterpret_cast<const char*>(u8"〜")), Bytes({0x81, 0x60}));
}

TEST(Cp932, CharacterWithoutFormBecomesQuestionMarkAndIsReported) {
    const ConvertedText r = Cp932FromUtf8(reinterpret_cast<const char*>(u8"a😀b"));
    EXPECT_EQ(r.text, "a?b");
    EXPECT_TRUE(r.lossy);
}

TEST(Cp932, TheCharactersItCannotHoldAreNamedOnce) {
    const auto chars = [](const char8_t* utf8, bool exact) {
        return CharsWithoutCp932Form(reinterpret_cast<const char*>(utf8), exact);
    };
    EXPECT_EQ(chars(u8"教材/a b.kxa", true), U"");
    EXPECT_EQ(chars(u8"résumé.kxa", true), U"é");
    EXPECT_EQ(chars(u8"a😀bé😀", false), U"😀é");
    // The wave dash is held as the full-width tilde: a text keeps its meaning, a name does not.
    EXPECT_EQ(chars(u8"a〜b", false), U"");
    EXPECT_EQ(chars(u8"a〜b", true), U"〜");
}

// The characters whose CP932 form reads back as another character: what a text keeps in their
// place, and that they are found among others (those without a form at all are not among them).
TEST(Cp932, TheCharactersHeldAsAnotherAreNamedWithTheFormTheyKeep) {
    struct Case {
        const char8_t* given;
        std::u32string another;
        const char8_t* kept;
    };
    const Case cases[] = {
        {u8"10〜20", U"〜", u8"10～20"},
        {u8"−5", U"−", u8"－5"},
        {u8"a—b", U"—", u8"a―b"},
        {u8"¥1000", U"¥", u8"\\1000"},
        {u8"‾x", U"‾", u8"~x"},
        {u8"¥é〜¥", U"¥〜", u8"\\?～\\"},
        {u8"～－―￥", U"", u8"～－―￥"},  // the forms themselves are held exactly
        {u8"Café", U"", u8"Caf?"},
    };
    for (const Case& c : cases) {
        const char* given = reinterpret_cast<const char*>(c.given);
        SCOPED_TRACE(given);
        EXPECT_EQ(CharsHeldAsAnother(given), c.another);
        EXPECT_EQ(ToUtf8(ToCp932(given)), reinterpret_cast<const char*>(c.kept));
    }
}

TEST(Cp932, MalformedInputNeverGivesAnEmptyResult) {
    const ConvertedText badUtf8 = Cp932FromUtf8("x\xC3");
    EXPECT_EQ(badUtf8.text, "x?");
    EXPECT_TRUE(badUtf8.lossy);
    const ConvertedText loneLead = Utf8FromCp932("ab\x82");
    EXPECT_EQ(loneLead.text, "ab?");
    EXPECT_TRUE(loneLead.lossy);
}

TEST(Cp932, Utf16ConvertsBothWays) {
    const std::u16string units = u"Aあ";
    EXPECT_EQ(Cp932FromUtf16(units).text, Bytes({0x41, 0x82, 0xA0}));
    EXPECT_EQ(Utf16FromCp932(Bytes({0x41, 0x82, 0xA0})), units);
}

TEST(Cp932, LoneSurrogateBecomesOneQuestionMark) {
    const std::u16string units = {0xD800, u'A', u'B'};
    const ConvertedText r = Cp932FromUtf16(units);
    EXPECT_EQ(r.text, "?AB");
    EXPECT_TRUE(r.lossy);
    EXPECT_EQ(Cp932FromUtf16(u"x\U0001F600y").text, "x?y");
}

TEST(Cp932, CutKeepsTwoByteCharactersWhole) {
    const std::string text = ToCp932(reinterpret_cast<const char*>(u8"aあいb"));  // 61 82A0 82A2 62
    struct Case {
        std::size_t max;
        std::size_t expected;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 5}, {6, 6}, {100, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        EXPECT_EQ(Cp932PrefixLength(text, c.max), c.expected);
        EXPECT_EQ(CutCp932(text, c.max), text.substr(0, c.expected));
    }
}

TEST(Cp932, FindLastOfIgnoresTrailBytes) {
    // 表 is 95 5C: its trail byte is a backslash, which is not a separator.
    const std::string text = ToCp932(reinterpret_cast<const char*>(u8"a\\表"));
    EXPECT_EQ(Cp932FindLastOf(text, "\\"), 1u);
    EXPECT_EQ(Cp932FindLastOf(ToCp932(reinterpret_cast<const char*>(u8"表")), "\\"), std::string_view::npos);
}

/// A server's reply may come in UTF-8 (a Japanese system's error text) or in CP932 (a name the
/// program sent it): each reads as the characters it holds.
TEST(Cp932, AReplyInUtf8OrCp932ReadsAsItsCharacters) {
    const std::string reply = Cp932Literal(u8"550 /dir: 許可がありません");
    EXPECT_EQ(Cp932FromUtf8OrCp932(reinterpret_cast<const char*>(u8"550 /dir: 許可がありません")), reply);
    EXPECT_EQ(Cp932FromUtf8OrCp932(reply), reply);
    EXPECT_EQ(Cp932FromUtf8OrCp932(Cp932Literal(u8"550 教材.htm: ない")), Cp932Literal(u8"550 教材.htm: ない"));
    EXPECT_EQ(Cp932FromUtf8OrCp932("550 a\\b~"), "550 a\\b~");
    EXPECT_EQ(Cp932FromUtf8OrCp932(Bytes({'5', 0xC0, 0xAF})), Bytes({'5', 0xC0, 0xAF}));  // overlong: not UTF-8
}

/// The C library's texts come in the locale's encoding: in a Japanese UTF-8 locale a system
/// error's words read as themselves in CP932.
TEST(Cp932, TheLocalesSystemTextsBecomeCp932) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "ja_JP.UTF-8") == nullptr) {
        GTEST_SKIP() << "no ja_JP.UTF-8 on this computer (scripts/setup makes it)";
    }
    const std::string japanese = Cp932FromLocale(std::strerror(EACCES));
    std::setlocale(LC_ALL, "C");
    const std::string english = Cp932FromLocale(std::strerror(EACCES));
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(japanese, Cp932Literal(u8"許可がありません"));
    EXPECT_EQ(english, "Permission denied");
}

}  // namespace
}  // namespace kx
