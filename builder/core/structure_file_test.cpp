/*
 * Checks the splitting, parsing and reading of structure files separately. The parse tests hand
 * lines straight to ParseStructureLines, and one of them takes its text from StructureCsvText,
 * which holds writer and reader to the same format. Only the read test touches the disk, through a
 * scratch folder.
 */
#include "structure_file.h"

#include <gtest/gtest.h>

#include "builder_test_support.h"
#include "document/structure_info.h"
#include "publish/structure_csv.h"

namespace kx {
namespace {

TEST(StructureFileSplit, EmptyFieldsRemain) {
    struct Case {
        const char* text;
        std::vector<std::string> fields;
    } cases[] = {
        {"a,b,", {"a", "b", ""}},
        {",,", {"", "", ""}},
        {"", {""}},
        {"last", {"last"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> fields;
        SplitFields(c.text, ',', fields);
        EXPECT_EQ(fields, c.fields);
    }
}

TEST(StructureFileParse, ReadsWhatTheAuthoringProgramWrites) {
    CStructureInfo info;
    info.SetPageFileName("page1.htm");
    info.SetTitle("\x96\xE2\x91\xE8 1");  // "問題 1"
    info.SetMasteryScore("80");
    info.SetMaxTimeAllowed("0000:10:00.00");
    info.AddSupportFile("KXAuthorIE31004.asp", "");
    info.AddSupportFile("KXASound.gif", "KXASound2.gif");
    info.AddMediaFile("fig.jpg", "");
    ImportedPage page;
    // The writer's text goes in as one element, followed by the empty line that ReadStructureLines
    // would add.
    ASSERT_TRUE(ParseStructureLines({StructureCsvText(info), ""}, "/src/", page));
    EXPECT_EQ(page.strMagic, "KXSB");
    EXPECT_EQ(page.strVersion, "30001");
    EXPECT_EQ(page.strPagePath, "/src/page1.htm");
    EXPECT_EQ(page.strExtraFile, "");
    EXPECT_EQ(page.strTitle, "\x96\xE2\x91\xE8 1");
    EXPECT_EQ(page.strMasteryScore, "80");
    EXPECT_EQ(page.strMaxTimeAllowed, "0000:10:00.00");
    // Two support pairs make four fields; an empty second name stays as an empty entry without the
    // folder, so the pairs keep their places.
    EXPECT_EQ(page.pageFiles, (std::vector<std::string>{"/src/KXAuthorIE31004.asp", "", "/src/KXASound.gif",
                                                       "/src/KXASound2.gif"}));
    EXPECT_EQ(page.assetFiles, (std::vector<std::string>{"/src/fig.jpg", ""}));
}

TEST(StructureFileParse, FieldsRunOnAcrossLinesAndTheTagIgnoresCase) {
    ImportedPage page;
    // Each line's text after its last comma is a field too: here the extra file is "".
    ASSERT_TRUE(ParseStructureLines({"kxsb,30001,p.htm", ",Title,,,1,a.gif,", "1,b.jpg,c.jpg,ignored,", ""},
                                    "/f/", page));
    EXPECT_EQ(page.strPagePath, "/f/p.htm");
    EXPECT_EQ(page.strTitle, "Title");
    // The end of a line separates fields as a comma does. The eighth field, 1, takes one pair,
    // a.gif and the empty text after its comma; the next 1 takes b.jpg and c.jpg, and parsing
    // stops before "ignored".
    EXPECT_EQ(page.pageFiles, (std::vector<std::string>{"/f/a.gif", ""}));
    EXPECT_EQ(page.assetFiles, (std::vector<std::string>{"/f/b.jpg", "/f/c.jpg"}));
}

TEST(StructureFileParse, SecondListFollowsAnEmptyFirstList) {
    ImportedPage page;
    ASSERT_TRUE(ParseStructureLines({"KXSB,30001,p.htm,,T,,,0,1,m.jpg,,"}, "/f/", page));
    // The count 0 makes the parser read the very next field, 1, as the second count.
    EXPECT_TRUE(page.pageFiles.empty());
    EXPECT_EQ(page.assetFiles, (std::vector<std::string>{"/f/m.jpg", ""}));
}

TEST(StructureFileParse, OtherFilesAreRefused) {
    for (const std::vector<std::string>& lines :
         {std::vector<std::string>{""}, {"KXSA,30001,p.htm,"}, {"<html>", ""}, {" KXSB,1,"}}) {
        SCOPED_TRACE(lines[0]);
        ImportedPage page;
        EXPECT_FALSE(ParseStructureLines(lines, "/f/", page));
    }
}

TEST(StructureFileParse, CutOffOrHugeCountsStopAtTheEndOfTheFile) {
    ImportedPage page;
    ASSERT_TRUE(ParseStructureLines({"KXSB,1,p.htm,,T,,,99999999999999999999,a,"}, "/f/", page));
    ASSERT_TRUE(ParseStructureLines({"KXSB,1,p.htm,,T,,,4000000000000,a,"}, "/f/", page));
    // The count is capped at 16777216 pairs, and the list ends with the two fields that are left:
    // a and the empty one after the last comma.
    EXPECT_EQ(page.pageFiles, (std::vector<std::string>{"/f/a", ""}));
    // A new page, since parsing appends to the lists and the first page already holds entries.
    ImportedPage negative;
    ASSERT_TRUE(ParseStructureLines({"KXSB,1,p.htm,,T,,,-3,a,"}, "/f/", negative));
    EXPECT_TRUE(negative.pageFiles.empty());
}

TEST(StructureFileRead, LinesAndTheEndOfTheFile) {
    testing::ScratchFolder scratch;
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadStructureLines(scratch.MakeFile("a.csv", "one,\r\ntwo,"), lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"one,", "two,", ""}));
    // Reading appends to lines, so the earlier file's lines must go first.
    lines.clear();
    ASSERT_TRUE(ReadStructureLines(scratch.MakeFile("empty.csv", ""), lines));
    EXPECT_EQ(lines, (std::vector<std::string>{""}));
    EXPECT_FALSE(ReadStructureLines(scratch.Text() + "missing.csv", lines));
}

}  // namespace
}  // namespace kx
