// The structure file: what the authoring program writes reads back whole in the package
// builder, files of earlier versions read as before, and names that leave the exported folder
// are refused.
#include "structure/structure_file.h"

#include <gtest/gtest.h>

#include "document/scratch_folder.h"
#include "document/structure_info.h"

namespace kx {
namespace {

// A text with n separators gives n + 1 fields, so ",," gives three and the empty text gives one,
// not none.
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
        // SplitFields appends to the list it is given, so each case needs a fresh one.
        std::vector<std::string> fields;
        SplitFields(c.text, ',', fields);
        EXPECT_EQ(fields, c.fields);
    }
}

// Passes the writer's text straight to the parser, with no file between. The second, empty line
// stands for the one that ReadStructureLines appends at the end of a file.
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
    ASSERT_TRUE(ParseStructureLines({StructureCsvText(info), ""}, "/src/", page));
    EXPECT_EQ(page.strMagic, "KXSB");
    EXPECT_EQ(page.strVersion, "30001");
    EXPECT_EQ(page.strPagePath, "/src/page1.htm");
    // An empty name stays empty; with the folder put before it, it would look like a file named
    // "/src/".
    EXPECT_EQ(page.strExtraFile, "");
    EXPECT_EQ(page.strTitle, "\x96\xE2\x91\xE8 1");
    EXPECT_EQ(page.strMasteryScore, "80");
    EXPECT_EQ(page.strMaxTimeAllowed, "0000:10:00.00");
    // Two support files are written as the count 2 and four file fields. The missing partner of
    // the first one holds its place as an empty field, otherwise the later names would slip into
    // the wrong half of a pair.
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
    // The empty text after "a.gif," completes the pair, so the 1 that opens the next line is read
    // as the second count and not as a file name.
    EXPECT_EQ(page.pageFiles, (std::vector<std::string>{"/f/a.gif", ""}));
    // The count 1 takes two fields, after which the parser stops; "ignored" is never looked at.
    EXPECT_EQ(page.assetFiles, (std::vector<std::string>{"/f/b.jpg", "/f/c.jpg"}));
}

// With a first count of 0 the parser goes directly to the second count. Were the 1 taken as a
// file, "m.jpg" would be read as a count. The single line also shows that the end of the text
// closes the last field.
TEST(StructureFileParse, SecondListFollowsAnEmptyFirstList) {
    ImportedPage page;
    ASSERT_TRUE(ParseStructureLines({"KXSB,30001,p.htm,,T,,,0,1,m.jpg,,"}, "/f/", page));
    EXPECT_TRUE(page.pageFiles.empty());
    EXPECT_EQ(page.assetFiles, (std::vector<std::string>{"/f/m.jpg", ""}));
}

// The titles are those that AddField must quote: they hold a comma or a line end, or begin with a
// double quote. The lone quote is written as four quotes: two around it and the doubled one
// between. The last title has a CP932 character whose second byte is a backslash, which must pass
// through unchanged.
TEST(StructureFileParse, TextsWithCommasAndQuotesReadBackWhole) {
    for (const char* title : {"a,b", "\"quoted\" title", "say \"hi\", then go", ",", "\"", "two\r\nlines",
                              "\x95\x5C,\x95\x5C"}) {
        SCOPED_TRACE(title);
        CStructureInfo info;
        info.SetPageFileName("p,1.htm");
        info.SetTitle(title);
        info.SetMasteryScore("70");
        info.AddSupportFile("a.gif", "");
        info.AddMediaFile("m,1.jpg", "");
        ImportedPage page;
        std::vector<std::string> lines;
        SplitFields(StructureCsvText(info), '\n', lines);  // the lines as the file reader gives them
        // Drops the "\r" as ReadStructureLines does. A line end inside a quoted title is therefore
        // split here and joined again by the parser as "\n" alone, which is why "two\r\nlines" is
        // expected back as "two\nlines".
        for (std::string& line : lines) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
        }
        lines.emplace_back();
        ASSERT_TRUE(ParseStructureLines(lines, "/f/", page));
        EXPECT_EQ(page.strTitle, std::string(title).find('\n') == std::string::npos ? title : "two\nlines");
        EXPECT_EQ(page.strPagePath, "/f/p,1.htm");
        EXPECT_EQ(page.strMasteryScore, "70");
        EXPECT_EQ(page.pageFiles, (std::vector<std::string>{"/f/a.gif", ""}));
        EXPECT_EQ(page.assetFiles, (std::vector<std::string>{"/f/m,1.jpg", ""}));
    }
}

TEST(StructureFileParse, FilesOfEarlierVersionsReadAsBefore) {
    // Titles were written as they stood: a quote inside a field or one that does not close a
    // field keeps the text as it is.
    ImportedPage page;
    // The quote after Quiz is followed by a space, not a separator, so the quoted reading is given
    // up and the field is taken up to the next comma, quotes included.
    ASSERT_TRUE(ParseStructureLines({"KXSB,30001,p.htm,,\"Quiz\" 1,50,,0,0,", ""}, "/f/", page));
    EXPECT_EQ(page.strTitle, "\"Quiz\" 1");
    EXPECT_EQ(page.strMasteryScore, "50");
    ImportedPage inner;
    // A quote that does not open the field has no special meaning to the reader.
    ASSERT_TRUE(ParseStructureLines({"KXSB,30001,p.htm,,a \"b\" c,50,,0,0,", ""}, "/f/", inner));
    EXPECT_EQ(inner.strTitle, "a \"b\" c");
}

// The cases put a refused name in each place that takes one: the page, the further file, the first
// list and the second list. They cover both slash directions, a drive letter and a server path.
// The last case leaves the page unnamed, which is refused although the other file fields may be
// empty.
TEST(StructureFileParse, NamesLeavingTheExportedFolderAreRefused) {
    const char* refused[] = {
        "KXSB,30001,/etc/passwd,,T,,,0,0,",
        "KXSB,30001,../p.htm,,T,,,0,0,",
        "KXSB,30001,p.htm,C:\\secret.txt,T,,,0,0,",
        "KXSB,30001,p.htm,,T,,,1,../../home/u/.ssh/id_rsa,,0,",
        "KXSB,30001,p.htm,,T,,,1,a.gif,sub\\..\\..\\x,0,",
        "KXSB,30001,p.htm,,T,,,0,1,/home/u/notes.txt,,",
        "KXSB,30001,p.htm,,T,,,0,1,\\\\server\\share\\f,,",
        "KXSB,30001,,,T,,,0,0,",
    };
    for (const char* line : refused) {
        SCOPED_TRACE(line);
        ImportedPage page;
        EXPECT_FALSE(ParseStructureLines({line, ""}, "/f/", page));
    }
    ImportedPage page;  // names in sub-folders and with dots stay inside
    ASSERT_TRUE(ParseStructureLines({"KXSB,30001,p.htm,,T,,,1,media/a..b.gif,,0,", ""}, "/f/", page));
    EXPECT_EQ(page.pageFiles, (std::vector<std::string>{"/f/media/a..b.gif", ""}));
}

// Each of these fails at the first field. White space before the tag is not skipped, so " KXSB" is
// refused as well.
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
    // This count does not fit a long, so it reads as 0. The "a" then stands where the second count
    // is expected, has no number and also reads as 0, which leaves both lists empty.
    ASSERT_TRUE(ParseStructureLines({"KXSB,1,p.htm,,T,,,99999999999999999999,a,"}, "/f/", page));
    ASSERT_TRUE(ParseStructureLines({"KXSB,1,p.htm,,T,,,4000000000000,a,"}, "/f/", page));
    // Both entries come from the second call. Its count is cut to the parser's limit, and reading
    // ends with the fields: "a" and the empty text after the last comma.
    EXPECT_EQ(page.pageFiles, (std::vector<std::string>{"/f/a", ""}));
    // A new page, since the lists of the first one are already filled. The -3 is raised to 0.
    ImportedPage negative;
    ASSERT_TRUE(ParseStructureLines({"KXSB,1,p.htm,,T,,,-3,a,"}, "/f/", negative));
    EXPECT_TRUE(negative.pageFiles.empty());
}

TEST(StructureFileRead, LinesAndTheEndOfTheFile) {
    testing::ScratchFolder scratch;
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadStructureLines(scratch.MakeFile("a.csv", "one,\r\ntwo,"), lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"one,", "two,", ""}));
    // Lines are appended to what the list holds, so it is emptied before the next file.
    lines.clear();
    ASSERT_TRUE(ReadStructureLines(scratch.MakeFile("empty.csv", ""), lines));
    EXPECT_EQ(lines, (std::vector<std::string>{""}));
    EXPECT_FALSE(ReadStructureLines(scratch.Text() + "missing.csv", lines));
}

}  // namespace
}  // namespace kx
