/*
 * Checks the text of the settings block alone, for both browsers, and the two titles derived from
 * the material's title. WriteSettings writes a page head and then the block into memory and
 * returns only the block. The template used labels each section with a short word, so one string
 * comparison shows which sections were written, in what order and with what values. FullInfo
 * supplies a filled set of settings, from which the Netscape case takes entries away.
 */
#include <gtest/gtest.h>

#include "pagegen/page_test_support.h"
#include "text/cp932.h"

namespace kx {
namespace {

using W = CHtmlTemplateWriter;

/// The settings block of a page titled title, for browser.
std::string WriteSettings(int browser, std::string_view title, const MaterialSettingsInfo& info) {
    MemoryPageWriter m("frame_sections.htm", browser);
    m.writer.BeginPage({.Title = std::string(title)}, false, "");
    // The head is already in the buffer, so its length marks where the block begins.
    const std::size_t start = m.Text().size();
    EXPECT_TRUE(m.writer.WriteMaterialSettings(info));
    return m.Text().substr(start);
}

MaterialSettingsInfo FullInfo() {
    // Every optional entry is filled and nearly all values differ, so a value landing in the wrong
    // section shows up in the comparison.
    return {.TitleFormat = {1, -1, HTML_TEXT_BOLD, 0},
            .TitleLineBreak = 1,
            .TitleAlign = 2,
            .CommentText = "Note\r\nmore",
            .CommentFormat = {-1, -1, 0, 0},
            .CommentLineBreak = 0,
            .BorderScore1Text = "54,48",
            .BorderScore2Text = "52,48",
            .TimeLimitText = "48,49",
            .StatusText1 = "49",
            .StatusText2 = "50",
            .StatusText3 = "51",
            .ShowResults = 5,
            .ScormStatus = 0,
            .PerfectScoreText = "100",
            .ScriptVersion = 31004,
            .BackgroundColor = 0xFF8000,  // RGB(0, 128, 255)
            .BackgroundImageName = "back.gif",
            .NextMaterial = "next.htm",
            .DbComputer = "server",
            .DbUser = "KXAUser",
            .DbPassword = "",
            .MaterialId = "00042",
            .CreationTimeText = "1000",
            .SaveAnswerDetails = 1,
            .RepeatControl = 2,
            .ProjectType = 1,
            .AllowRerun = 1,
            .UserNamePrefix = "s",
            .DbEngineText = "1"};
}

TEST(MaterialSettings, AnInternetExplorerPageCarriesEverySectionInOrder) {
    // The coded title is built from the file-safe one: "AxBxC" has the codes 65, 120, 66, 120, 67,
    // joined without separators to 651206612067. ShowResults of 5 appears as "disp:1", and the
    // store line keeps its %VALUE because that section is not expanded.
    EXPECT_EQ(WriteSettings(0, "A/B:C", FullInfo()),
              "name:<div align=\"center\"><b><font  size=\"6\">A/B:C</font></b><br></div>\r\n"
              "name2:AxBxC\r\n"
              "name3:651206612067\r\n"
              "comment:Note<br>more\r\n"
              "border:54,48/52,48\r\n"
              "time:48,49\r\n"
              "status:49/50/51\r\n"
              "disp:1\r\n"
              "scorm:0\r\n"
              "perfect:100\r\n"
              "send:1\r\n"
              "control:2\r\n"
              "color:#0080FF\r\n"
              "image:back.gif\r\n"
              "chain:next.htm\r\n"
              "computer:server\r\n"
              "user:KXAUser\r\n"
              "password:\r\n"
              "number:00042\r\n"
              "enable:1\r\n"
              "prefix:s\r\n"
              "engine:1\r\n"
              "created:1000\r\n"
              "store:%VALUE\r\n"
              "version:31004\r\n"
              "type:1\r\n"
              "repeat:1\r\n"
              "\r\n");
}

TEST(MaterialSettings, ANetscapePageLeavesOutTheInternetExplorerSections) {
    MaterialSettingsInfo info = FullInfo();
    // Reset entries must lose their whole line, not leave an empty one. Only the prefix leaves a
    // trace, as "enable:0".
    info.CommentText.reset();
    info.TimeLimitText.reset();
    info.NextMaterial.clear();
    info.DbComputer.clear();
    info.DbUser.clear();
    info.DbPassword = "49";  // a password without user is not written
    info.MaterialId.clear();
    info.UserNamePrefix.clear();
    info.DbEngineText.clear();
    info.ShowResults = 0;
    // The project type is written as a number and not as a flag, so -1 has to arrive unchanged.
    info.ProjectType = -1;
    info.TitleFormat = {-1, 0, HTML_TEXT_BOLD, 0};  // heading -1: no format at all
    EXPECT_EQ(WriteSettings(1, "T", info),
              "name:<div align=\"center\">T<br></div>\r\n"
              "border:54,48/52,48\r\n"
              "status:49/50/51\r\n"
              "disp:0\r\n"
              "scorm:0\r\n"
              "perfect:100\r\n"
              "send:1\r\n"
              "enable:0\r\n"
              "version:31004\r\n"
              "type:-1\r\n"
              "repeat:1\r\n"
              "\r\n");
}

TEST(MaterialSettings, TheCodedTitleIsCutTo128Characters) {
    const std::string longTitle(40, 'a');  // "97" 40 times: 80 characters
    MaterialSettingsInfo info;
    // The title is the string twice, 80 letters, which gives 160 digits and so exceeds the limit
    // by 32.
    std::string page = WriteSettings(0, longTitle + longTitle, info);
    // Steps over the six characters of the label, so that only the digits up to the line end are
    // measured.
    const std::size_t at = page.find("name3:") + 6;
    const std::string coded = page.substr(at, page.find("\r\n", at) - at);
    EXPECT_EQ(coded.size(), 128u);
    EXPECT_EQ(coded, W::EncodeCharCodes(longTitle + longTitle, false).substr(0, 128));
}

TEST(MaterialSettings, FileSafeTitles) {
    struct Case {
        std::string title;
        std::string expected;
    };
    // The cases cover replacement, a title with nothing to replace, all nine forbidden characters,
    // and trail bytes that look like a backslash, including one at the very end of the title.
    const Case cases[] = {
        {"A/B:C", "AxBxC"},
        {"plain title", "plain title"},
        {"\\/:*?<>|\"", "xxxxxxxxx"},
        // The first three characters have a backslash as their second byte.
        {Cp932Literal(u8"表ソ|予"), Cp932Literal(u8"表ソx予")},
        {"\x95\\", "\x95\\"},
    };
    for (const Case& c : cases) {
        // Names the title in a failure message, since all cases share one check.
        SCOPED_TRACE(c.title);
        EXPECT_EQ(W::MakeFileSafeTitle(c.title), c.expected);
    }
}

}  // namespace
}  // namespace kx
