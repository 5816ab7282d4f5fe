// Path searches over LOM files: hits, position strings, attributes and the hit lists' life.
#include "lom_reader.h"

#include <gtest/gtest.h>

#include "lom_io_test_support.h"
#include "text/cp932.h"

namespace kx {
namespace {

struct Hit {
    std::string text;
    std::string position;
};

/// Runs one search and takes its hits the way the package builder does, then empties them.
std::vector<Hit> Search(CKXSLomIOApp& app, std::string_view path) {
    // A failed search gives -1, so the loop does not run and the result is empty.
    const int n = app.Find(path);
    std::vector<Hit> hits;
    for (int i = 0; i < n; ++i) {
        Hit hit;
        EXPECT_EQ(app.Receive(i, &hit.text, &hit.position), 1);
        hits.push_back(hit);
    }
    // Two calls are needed: the first empties texts, positions and counters, the second the
    // attribute lists. Without them the next search would also return these hits.
    app.Receive(-1, nullptr, nullptr);
    app.Attribute(-1, "", nullptr);
    return hits;
}

std::vector<std::string> Texts(const std::vector<Hit>& hits) {
    std::vector<std::string> texts;
    for (const Hit& h : hits) texts.push_back(h.text);
    return texts;
}

// Each test gets its own application object with the course file loaded, so hits left by one test
// cannot reach another.
class LomReaderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(f.app.Load(test::FixturePath("lom_course.xml"), KXSLI_KIND_LOM), 1); }
    test::LomIoFixture f;
};

// Besides the plain paths the table holds one in different letter case, which must find the same
// title, and two that match nothing and must give an empty list without failing.
TEST_F(LomReaderTest, EveryPathOfTheLomPreviewFindsItsValues) {
    auto J = [](const char8_t* s) { return Cp932Literal(s); };
    struct Case {
        const char* path;
        std::vector<std::string> texts;
    } cases[] = {
        {"general/title", {J(u8"情報セキュリティ入門")}},
        {"general/catalogentry/catalog", {"ISBN", J(u8"社内教材番号")}},
        {"general/catalogentry/entry", {"4-00-000001-1", "SEC-2003-01"}},
        {"general/language", {"ja", "en"}},
        {"general/description", {J(u8"パスワードの扱いを学ぶ教材です。")}},
        {"general/keyword", {J(u8"パスワード"), J(u8"情報セキュリティ")}},
        {"general/coverage", {J(u8"社員研修")}},
        {"general/structure/value", {"Hierarchical"}},
        {"general/aggregationlevel/value", {"2"}},
        {"lifecycle/version", {"1.0"}},
        {"lifecycle/status/value", {"Final"}},
        {"lifecycle/contribute/role/value", {"Author", "Publisher"}},
        {"lifecycle/contribute/centity/vcard",
         {J(u8"BEGIN:VCARD FN:山田 太郎 END:VCARD"), J(u8"BEGIN:VCARD FN:佐藤 花子 END:VCARD"),
          J(u8"BEGIN:VCARD FN:鈴木 一郎 END:VCARD"), J(u8"BEGIN:VCARD FN:高橋 次郎 END:VCARD")}},
        {"lifecycle/contribute/date", {"2003-04-01", "2003-05-15"}},
        {"GENERAL/Title", {J(u8"情報セキュリティ入門")}},
        {"general/nosuch", {}},
        {"educational/difficulty/value", {}},
    };
    // Search empties the lists after each path, so the cases do not depend on their order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Texts(Search(f.app, c.path)), c.texts);
    }
}

TEST_F(LomReaderTest, PositionStringsCountMatchesPerLevel) {
    const auto catalogs = Search(f.app, "general/catalogentry/catalog");
    ASSERT_EQ(catalogs.size(), 2u);
    EXPECT_EQ(catalogs[0].position, "000100010001");
    // The second catalogentry raises the middle field to 0002, and the catalog counter below it
    // starts again at 0001.
    EXPECT_EQ(catalogs[1].position, "000100020001");

    // vCards: lifecycle, contribute, centity, vcard; the second contribution's third entity.
    const auto vcards = Search(f.app, "lifecycle/contribute/centity/vcard");
    ASSERT_EQ(vcards.size(), 4u);
    // Four path levels of four digits give 16 characters.
    EXPECT_EQ(vcards[0].position, "0001000100010001");
    EXPECT_EQ(vcards[1].position, "0001000200010001");
    EXPECT_EQ(vcards[3].position, "0001000200030001");
}

TEST_F(LomReaderTest, HitsAccumulateUntilEmptied) {
    EXPECT_EQ(f.app.Find("general/language"), 2);
    // Two languages are still held and two keywords join them, so the answer is 4 and the keywords
    // have the indexes 2 and 3.
    EXPECT_EQ(f.app.Find("general/keyword"), 4);
    std::string text;
    std::string position;
    EXPECT_EQ(f.app.Receive(3, &text, &position), 1);
    EXPECT_EQ(text, Cp932Literal(u8"情報セキュリティ"));

    // An index equal to the number of hits is a module error.
    EXPECT_EQ(f.app.Receive(4, &text, &position), 0);
    EXPECT_EQ(f.app.m_nLastError, KXSLI_ERROR_MODULE);
    EXPECT_EQ(f.app.m_strErrorReport, Cp932Literal(u8"LOM/IMS 入出力モジュールで例外が発生しました。"));
    // Of the negative indexes -1 alone has a meaning; others are refused like one that is too
    // large.
    EXPECT_EQ(f.app.Receive(-2, &text, &position), 0);

    EXPECT_EQ(f.app.Receive(-1, nullptr, nullptr), 1);
    // Back to 2, which shows that the emptying removed all four hits.
    EXPECT_EQ(f.app.Find("general/language"), 2);
}

TEST_F(LomReaderTest, AttributesStayWithTheirHitUntilEmptied) {
    ASSERT_EQ(f.app.Find("general/catalogentry/entry/langstring"), 2);
    // Two entry hits are held already, so the title's langstring becomes the third, at index 2.
    ASSERT_EQ(f.app.Find("general/title/langstring"), 3);
    std::optional<std::string> value;
    EXPECT_EQ(f.app.Attribute(2, "XML:LANG", &value), 1);
    EXPECT_EQ(value, "ja");
    // The hit of the first search keeps its own attributes after the second search.
    EXPECT_EQ(f.app.Attribute(0, "xml:lang", &value), 1);
    EXPECT_EQ(value, "x-none");

    // Stays without a value through the checks below, so any write by a failed lookup would show.
    std::optional<std::string> untouched;
    EXPECT_EQ(f.app.Attribute(0, "nosuch", &untouched), 1);
    EXPECT_FALSE(untouched.has_value());
    // No hit has this index, yet the answer is 1 where Receive would report a module error.
    EXPECT_EQ(f.app.Attribute(150, "xml:lang", &untouched), 1);
    EXPECT_FALSE(untouched.has_value());

    EXPECT_EQ(f.app.Attribute(-1, "", nullptr), 1);
    // The hit's text is still held; its attribute list is empty now.
    EXPECT_EQ(f.app.Attribute(2, "xml:lang", &untouched), 1);
    EXPECT_FALSE(untouched.has_value());
}

TEST(LomReader, SearchStopsAfterAFirstMatchWithNothingBelowIt) {
    test::LomIoFixture f;
    ASSERT_EQ(f.app.LoadMemory("<lom><lifecycle>"
                               "<contribute><date>d1</date></contribute>"
                               "<contribute><role><value>Author</value></role></contribute>"
                               "</lifecycle></lom>",
                               KXSLI_KIND_LOM),
              1);
    // The first contribute matches but has no role below it. With no hit held the search stops
    // there and does not reach the second contribute, which has the Author.
    EXPECT_EQ(f.app.Find("lifecycle/contribute/role/value"), 0);
    // Once a hit is held, later siblings are searched.
    EXPECT_EQ(f.app.Find("lifecycle/contribute/date"), 1);
    // The date hit is held, so the total is 1 after the first contribute and the search goes on to
    // the second. Author makes it 2.
    EXPECT_EQ(f.app.Find("lifecycle/contribute/role/value"), 2);
}

TEST(LomReader, APathNamingTheRootFindsTheRoot) {
    test::LomIoFixture f;
    ASSERT_EQ(f.app.LoadMemory("<lom a='1'><general><title>T</title></general></lom>", KXSLI_KIND_LOM), 1);
    // The first component equals the root's name when case is ignored, so the one hit is the root
    // itself and "general/title" is not followed.
    EXPECT_EQ(f.app.Find("LOM/general/title"), 1);
    std::string text = "old";
    // Preset so that the check below proves the position was replaced by an empty string.
    std::string position = "old";
    EXPECT_EQ(f.app.Receive(0, &text, &position), 1);
    EXPECT_EQ(text, "T");
    EXPECT_EQ(position, "");
    std::optional<std::string> value;
    EXPECT_EQ(f.app.Attribute(0, "a", &value), 1);
    EXPECT_EQ(value, "1");
    // The 1 is the root hit still held from the search above.
    EXPECT_EQ(f.app.Find(""), 1);  // an empty component matches no element
}

}  // namespace
}  // namespace kx
