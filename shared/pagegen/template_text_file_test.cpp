/*
 * Tests the template reader in two ways: sections are read from fixture files under
 * KX_PAGEGEN_TESTDATA, and line cutting is tried on bytes in memory, so the exact CR LF positions
 * stay visible in the test. Several section tests ask one reader for more than one name, because
 * the lines it caches must serve every later request. The last tests open files by path: missing
 * ones, a folder, and a Japanese name in a scratch folder.
 */
#include "pagegen/template_text_file.h"

#include <gtest/gtest.h>

#include <string>

#include "pagegen/test_folder.h"
#include "text/cp932.h"

namespace kx {
namespace {

std::string Fixture(const char* name) { return std::string(KX_PAGEGEN_TESTDATA) + "/" + name; }

// A failed open is recorded with the fixture's name but does not stop the test; the closed reader
// that comes back then finds no lines.
CTemplateTextFile OpenFixture(const char* name) {
    CTemplateTextFile file;
    EXPECT_TRUE(file.OpenForRead(Fixture(name))) << name;
    return file;
}

TEST(TemplateTextFile, SectionTagsIgnoreCaseAndMatchOnlyTheirOwnName) {
    CTemplateTextFile file = OpenFixture("sections_case_and_prefix.htm");
    TextList lines;
    // The lower-case opening tag counts; the line holding <MONDAI_STR_TATE> does not open it;
    // the text on both tag lines is dropped; the second <MONDAI_STR> section is never read.
    EXPECT_TRUE(file.ReadSection("MONDAI_STR", lines));
    const TextList expected = {"first line", Cp932Literal(u8"  表示 keeps leading blanks and 表")};
    EXPECT_EQ(lines, expected);

    // The call before left the read position behind "</MONDAI_STR>". This one still searches from
    // the first cached line, so the order in which sections are asked for does not matter.
    EXPECT_TRUE(file.ReadSection("MONDAI_STR_TATE", lines));
    EXPECT_EQ(lines, TextList{"tate line"});
}

TEST(TemplateTextFile, SectionWithoutClosingTagRunsToTheEnd) {
    CTemplateTextFile file = OpenFixture("section_without_closing_tag.htm");
    TextList lines;
    EXPECT_FALSE(file.ReadSection("BODY_START", lines));
    // Without a closing tag the search yields the line count, so every line to the end is taken,
    // the tags of other sections included.
    const TextList expected = {"body line", "<HTML_FOOTER>", "foot", "</HTML_FOOTER>"};
    EXPECT_EQ(lines, expected);

    // Every section is read from the start of the file again.
    EXPECT_TRUE(file.ReadSection("HTML_HEADER", lines));
    EXPECT_EQ(lines, TextList{"head"});
    EXPECT_TRUE(file.ReadSection("HTML_FOOTER", lines));
    EXPECT_EQ(lines, TextList{"foot"});

    // The old entry must vanish: ReadSection() clears the caller's list before it looks for the
    // tag.
    lines = {"stale"};
    EXPECT_FALSE(file.ReadSection("MONDAI_END", lines));
    EXPECT_TRUE(lines.empty());
}

TEST(TemplateTextFile, SectionOnOneLineDropsThatLine) {
    CTemplateTextFile file = OpenFixture("section_on_one_line.htm");
    TextList lines;
    // The closing tag is looked for from the line after the opening one, so one on the opening
    // line goes unseen and the section runs on to a later closing tag.
    EXPECT_TRUE(file.ReadSection("VIEW_ANCHOR", lines));
    EXPECT_EQ(lines, TextList{"<a name=\"inside\">"});
}

TEST(TemplateTextFile, LinesAreCutAtCrLfOrAfter10240Bytes) {
    const std::string a12000(12000, 'a');
    const std::string a10239(10239, 'a');
    struct Case {
        const char* what;
        std::string bytes;
        TextList lines;
    };
    // The 12000-byte line gives 10240 + 1760 bytes. With 10239 letters the CR is byte 10240, so
    // the piece holds no whole CR LF: its CR is trimmed as white space and the LF starts the next
    // piece.
    const Case cases[] = {
        {"12000-byte line", a12000 + "\r\nnext", {std::string(10240, 'a'), std::string(1760, 'a'), "next"}},
        {"CR of the pair is the piece's last byte", a10239 + "\r\nnext", {a10239, "\nnext"}},
        {"lone CR and LF stay inside a line", "a\rb\nc\r\nd", {"a\rb\nc", "d"}},
        {"trailing white space cut", "x \t\r\n \r\n\r\ny\t ", {"x", "", "", "y"}},
        {"last line without CR LF", "one\r\ntwo", {"one", "two"}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTemplateTextFile file;
        file.OpenBytes(c.bytes);
        TextList lines;
        std::string line;
        while (file.ReadLine(line)) lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(TemplateTextFile, MissingFileCannotBeOpenedAndReadsNothing) {
    TestFolder folder;
    CTemplateTextFile file;
    EXPECT_FALSE(file.OpenForRead(folder.PathText("missing.htm")));
    EXPECT_FALSE(file.OpenForRead(folder.PathText("")));  // a folder
    EXPECT_FALSE(file.OpenForRead("C:\\Program Files\\KXAuthorIE.htm"));
    std::string line;
    EXPECT_FALSE(file.ReadLine(line));
}

TEST(TemplateTextFile, OpensAJapaneseFileName) {
    TestFolder folder;
    const std::string path = folder.Write(Cp932Literal(u8"テンプレート.htm"), "<UNIT_NAME>\r\n%STR\r\n</UNIT_NAME>\r\n");
    CTemplateTextFile file;
    ASSERT_TRUE(file.OpenForRead(path));
    TextList lines;
    EXPECT_TRUE(file.ReadSection("UNIT_NAME", lines));
    EXPECT_EQ(lines, TextList{"%STR"});
}

}  // namespace
}  // namespace kx
