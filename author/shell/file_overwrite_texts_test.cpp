/*
 * Compares the finished texts with whole expected sentences, so a lost particle, blank or
 * quotation mark fails as surely as a wrong number. The expected literals go through Cp932Literal
 * as well, so both sides are compared as CP932 bytes. Tables drive the size and page cases, with a
 * trace naming the row that failed; no window, file or document is needed.
 */
#include "shell/file_overwrite_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "text/cp932.h"

namespace kx {
namespace {

// Rows sit on both sides of each change of unit: 1024 and 1025, 1048576 and 1048577. 1536 / 1024 =
// 1.5 checks that decimals are kept.
TEST(FileOverwriteTexts, SizesInBytesKilobytesAndMegabytes) {
    const struct {
        std::uintmax_t bytes;
        const char8_t* text;
    } cases[] = {
        {0, u8"0 バイト"},
        {1024, u8"1024 バイト"},
        {1025, u8"1.00 KB"},
        {1536, u8"1.50 KB"},
        {1048576, u8"1024.00 KB"},  // exactly 1024 KB stays in kilobytes
        {1048577, u8"1.00 MB"},
        {2097152, u8"2.00 MB"},
        // 4 GB and more count whole: the low 32 bits alone would read 0 バイト and 1024.00 MB.
        {std::uintmax_t{1} << 32, u8"4096.00 MB"},
        {(std::uintmax_t{5} << 30), u8"5120.00 MB"},
        {(std::uintmax_t{1} << 40), u8"1048576.00 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(FileOverwriteSizeText(c.bytes), Cp932Literal(c.text));
    }
}

TEST(FileOverwriteTexts, TimeInLocalTimeAndTheExistingFilesName) {
    std::tm local{};
    local.tm_year = 2001 - 1900;
    // Month 1 is February, and the one-digit fields show that zeros are filled in: 9, 5 and 7 must
    // read 09:05:07.
    local.tm_mon = 1;
    local.tm_mday = 3;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 7;
    // Lets mktime work out daylight saving; as it and the tested function use the same time zone,
    // the fields come back unchanged in the machine's own zone.
    local.tm_isdst = -1;
    EXPECT_EQ(FileOverwriteTimeText(std::mktime(&local)), Cp932Literal(u8"更新日時: 2001/02/03、09:05:07"));
    EXPECT_EQ(FileOverwriteExistsText("pic.gif"), Cp932Literal(u8"このフォルダには既に 'pic.gif' ファイルが存在します。"));
    EXPECT_EQ(FileOverwriteCaption(), Cp932Literal(u8"ファイルの上書き確認"));
}

/// Who uses the existing file, or may: the pages that name it, those that could not be read, those
/// too large to read, or, where no page is known to use a file the material never had, anything.
TEST(FileOverwriteTexts, TheOtherUsersOfAFileAreNamedAsFarAsTheyAreKnown) {
    // The second line of the text, the same for all rows since alternative is set to pic2.gif in
    // each.
    const std::string kept = Cp932Literal(u8"\n上書きしない場合、このファイルは残り、新しいファイルは 'pic2.gif' として保存されます。");
    const struct {
        const char* what;
        // Copied below to otherPages, folderPages and largePages, in this order.
        std::vector<std::string> naming, unread, tooLarge;
        std::string ownPage;
        const char8_t* text;  ///< before the line on the name kept
    } cases[] = {
        {"a page names it", {"a.htm"}, {}, {}, "", u8"このファイルは別の教材のページ 'a.htm' が使っています。"},
        {"a page names it, one not read",
         {"a.htm"},
         {"b.htm"},
         {},
         "",
         u8"このファイルは別の教材のページ 'a.htm' が使っています。別の教材のページ ('b.htm')も使っている可能性があります。"},
        {"pages not read, and too large",
         {},
         {"b.htm"},
         {"big.htm", "huge.htm"},
         "",
         u8"このファイルは別の教材のページ ('b.htm') や大きすぎて読めなかった別の教材のページ ('big.htm'、'huge.htm')"
         u8"が使っている可能性があります。"},
        {"a page too large, after the own page",
         {},
         {},
         {"big.htm"},
         "own.htm",
         u8"このファイルはこの教材の前のページ 'own.htm' が使っていたものですが、大きすぎて読めなかった別の教材のページ "
         u8"('big.htm')も使っている可能性があります。"},
        {"no page known: something else may",
         {},
         {},
         {},
         "",
         u8"このファイルを使っているページは見つかりませんでしたが、ほかのプログラムやページが使っている可能性があります。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh question for each row, so no list carries over from the one before.
        OverwriteQuestion question;
        question.otherPages = c.naming;
        question.folderPages = c.unread;
        question.largePages = c.tooLarge;
        question.ownPage = c.ownPage;
        question.alternative = "pic2.gif";
        EXPECT_EQ(FileOverwriteOtherPageText(question), Cp932Literal(c.text) + kept);
    }
}

// The target is shown as given, relative path included, without being looked up.
TEST(FileOverwriteTexts, ALinkIsToldAsALink) {
    EXPECT_EQ(FileOverwriteLinkText("../colleague/pic.gif"),
              Cp932Literal(u8"このファイルは '../colleague/pic.gif' へのリンクです。上書きすると、リンクが新しいファイルに"
                           u8"置き換わり、リンク先のファイルはそのまま残ります。"));
    EXPECT_EQ(FileOverwriteLinkSizeText(), Cp932Literal(u8"リンク"));
}

}  // namespace
}  // namespace kx
