/*
 * Builds small documents in memory, writes them as pages or previews and looks for the expected
 * HTML in the returned text. A test adds the root first, then items with their level in the tree,
 * sets the output options and only then writes. The target browser and the web-safe colour option
 * live in m.app and can be changed between two writings of one document. Some tests skip the page
 * and call the document's colour, format and depth functions directly.
 */
#include <gtest/gtest.h>

#include "pagegen/page_writer_test_support.h"
#include "pagegen/program_folder.h"
#include "path/path_codec.h"

namespace kx::testing {
namespace {

using Doc = CKXAuthorDoc;

TEST(ItemWriters, QuestionPointsAreScoreTimesFactorCutToAnInteger) {
    struct Case {
        int score;
        double factor;
        int points;
    };
    // The fraction is dropped, not rounded: 3 * 1.5 = 4.5 gives 4 and 7 * 0.5 = 3.5 gives 3.
    const Case cases[] = {{3, 1.5, 4}, {7, 0.5, 3}, {10, 1.0, 10}, {0, 2.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        PageDocument m;
        m.AddRoot("T");
        m.AddQuestion(1, "Q", c.score, c.factor);
        m.SetOutput(false, false, false, false);
        m.WritePage("page.htm");
        EXPECT_EQ(m.doc.m_nQuestionPoints, c.points);
    }
}

/// Root with the right/wrong marks on, one question with a line break after its name.
struct MarkedQuestion : PageDocument {
    MarkedQuestion() {
        RootRecord root;
        root.ShowRightWrong = 1;
        AddRoot("M", root);
        ItemPosition q = AddQuestion(1, "Q1");
        QuestionRecord record;
        // The record is read, changed and stored back, so that the fields AddQuestion filled in
        // keep their values.
        doc.GetQuestionRecord(q->RecordIndex, record);
        record.LineBreakAfter = 1;
        // 0 is an alignment index that aligns nothing; the expected blocks accordingly hold no
        // aligning <div>.
        record.Align = 0;
        doc.SetQuestionRecord(q->RecordIndex, record);
    }
    /// The question's blocks of a page.
    static std::string QuestionBlocks(const std::string& page) {
        // Cuts from the hidden field just before the question to the first button after it, so the
        // tests can compare the question's whole output exactly.
        return Between(page, "id=\"KXA_P2P_REPEAT\" value=\"0\">\r\n\r\n", "<input type=\"button\"");
    }
};

TEST(ItemWriters, AMarkedQuestionCarriesItsMarkBeforeTheNameOnInternetExplorer) {
    MarkedQuestion m;
    m.SetOutput(false, false, false, false);
    // The line break after the name stands inside the name's span here; on Netscape it follows the
    // mark instead.
    EXPECT_EQ(MarkedQuestion::QuestionBlocks(m.WritePage("ie.htm")),
              "<span class=\"kxa-mark\"></span>"
              "<span class=\"kxa-question-name\">Q1<br></span>\r\n\r\n"
              "<span class=\"kxa-question-title\" hidden>Q1</span>\r\n");
}

TEST(ItemWriters, AMarkedQuestionCarriesItsMarkAfterTheNameOnNetscape) {
    MarkedQuestion m;
    m.app.m_nTargetBrowser = BROWSER_NETSCAPE;
    m.SetOutput(false, false, false, false);
    // Netscape gets a named image in place of the empty span. The string stops at src=" because a
    // page and a preview go on with different paths.
    const std::string mark = "<img class=\"kxa-mark\" name=\"KXA_SEIGO0\" src=\"";
    EXPECT_EQ(MarkedQuestion::QuestionBlocks(m.WritePage("nn.htm")),
              "<span class=\"kxa-question-name\">Q1</span>\r\n\r\n" + mark +
                  "supecer1815.gif\" width=\"18\" height=\"15\" alt=\"\">\r\n<br>"
                  "<span class=\"kxa-question-title\" hidden>Q1</span>\r\n");

    // In the preview pane the spacer comes from the program's folder.
    const std::string preview = m.WritePreview();
    EXPECT_NE(preview.find(mark + std::string(KX_PROGRAM_DIR) + "/supecer1815.gif\""),
              std::string::npos);
}

// Each page numbers its hints afresh: the same material gives the same page every time.
TEST(ItemWriters, HintsAreNumberedAfreshOnEveryPage) {
    PageDocument m;
    m.AddRoot("H");
    m.AddHint(1, "it's here");
    m.AddHint(1, "and here");
    m.SetOutput(false, false, false, false);
    const std::string first = m.WritePage("one.htm");
    EXPECT_NE(first.find("id=\"ID_KXA_H_0001\" hidden>it's here<"), std::string::npos);
    EXPECT_NE(first.find("id=\"ID_KXA_H_0002\" hidden>and here<"), std::string::npos);
    // Compares the entire page, so besides the hint numbers nothing else may depend on the file
    // name or on an earlier writing.
    EXPECT_EQ(m.WritePage("two.htm"), first);

    // A Netscape page opens the hint through the run-time; its preview shows an alert.
    m.app.m_nTargetBrowser = BROWSER_NETSCAPE;
    EXPECT_NE(m.WritePage("three.htm").find("href=\"javascript:clickHint('ID_KXA_H_0001');\""),
              std::string::npos);
    // The apostrophe of "it's" must be escaped, or it would end the JavaScript string early.
    EXPECT_NE(m.WritePreview().find("href=\"javascript:alert('it\\'s here');\""), std::string::npos);
}

// Netscape pages have no vertical writing: the text stands horizontally there.
TEST(ItemWriters, VerticalTextOnlyOnInternetExplorerPages) {
    PageDocument m;
    m.AddRoot("V");
    m.AddSentence(1, "tate", true);
    m.SetOutput(false, false, false, false);
    EXPECT_NE(m.WritePage("ie.htm").find(
                  "style=\"letter-spacing: 2pt; width: 40mm; height: 50mm\"><span class=\"kxa-sentence\">"),
              std::string::npos);
    m.app.m_nTargetBrowser = BROWSER_NETSCAPE;
    const std::string nn = m.WritePage("nn.htm");
    // Checked together with the next line: the text must still be there, just without the vertical
    // block around it.
    EXPECT_NE(nn.find("tate"), std::string::npos);
    EXPECT_EQ(nn.find("kxa-vertical\" style"), std::string::npos);
}

TEST(ItemWriters, LinesRulesAndInsertedDocuments) {
    PageDocument m;
    m.AddRoot("L");
    // Three line breaks and two rules are expected directly before the sentence. The line item
    // with count 0 and the inserted document must therefore write nothing, or the searched text
    // would be broken up.
    m.AddCount(ITEM_LINE, 1, 3);
    m.AddCount(ITEM_HORIZON, 1, 2);
    m.AddCount(ITEM_LINE, 1, 0);
    m.Add(ITEM_KXAFILE, 1);
    m.AddSentence(1, "end");
    m.SetOutput(false, false, false, false);
    EXPECT_NE(m.WritePage("l.htm").find("\r\n\r\n<br><br><br><hr><hr><span class=\"kxa-sentence\">"),
              std::string::npos);
}

TEST(ItemWriters, TextFormatsFromStoredStyles) {
    PageDocument m;
    HtmlTextFormat format;
    // The arguments are heading, font size, bold, italic, underline, colour given, colour. Bold
    // and underline are 1 here, which makes the flags 1 | 4 = 5.
    m.doc.MakeHtmlTextFormat(2, 5, 1, 0, 1, 1, 0x00E61A19, &format);
    EXPECT_EQ(format.Heading, 2);
    EXPECT_EQ(format.Color, 0x00E61A19);
    EXPECT_EQ(format.Flags, HTML_TEXT_BOLD | HTML_TEXT_UNDERLINE);
    EXPECT_EQ(format.FontSize, 5);
    // The same format object is filled again, so colour and flags of the first call must be
    // overwritten: the colour goes back to -1 although a value is passed.
    m.doc.MakeHtmlTextFormat(0, 0, 2, 1, 0, 2, 0x123456, &format);  // only 1 counts as on
    EXPECT_EQ(format.Color, -1);
    EXPECT_EQ(format.Flags, HTML_TEXT_ITALIC);

    m.app.m_bWebSafeColors = 1;
    m.doc.MakeHtmlTextFormat(0, 0, 0, 0, 0, 1, 0x00E61A19, &format);
    // Byte by byte: 0xE6 (230) goes up to 0xFF, 0x1A (26) up to 0x33 and 0x19 (25) down to 0x00.
    EXPECT_EQ(format.Color, 0x00FF3300);
}

TEST(ItemWriters, WebSafeColorsTakeTheNearestStep) {
    struct Case {
        std::uint32_t color;
        std::uint32_t expected;
    };
    // The steps are the multiples of 51 from 0 to 255, taken for each colour byte alone. The
    // limits lie at the half, such as 25.5 between 0 and 51, so no whole number is equally near to
    // two steps.
    const Case cases[] = {
        {0x00191A19, 0x00003300},  // 25 -> 0, 26 -> 51
        {0x00E5E6E5, 0x00CCFFCC},  // 229 -> 204, 230 -> 255
        {0xFF336699, 0x00336699},  // on a step already; the top byte is dropped
        {0x0080807F, 0x00999966},  // 128 -> 153, 127 -> 102
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        EXPECT_EQ(Doc::ToWebSafeColor(c.color), c.expected);
    }
}

TEST(ItemWriters, TheWebSafeOptionSnapsThePageColours) {
    PageDocument m;
    RootRecord root;
    root.BackgroundColorEnabled = 1;
    root.BackgroundColor = 0x00E61A19;
    m.AddRoot("C", root);
    // Switched on after the root is stored, so the record keeps the exact colour and the snap
    // shows only in the output.
    m.app.m_bWebSafeColors = 1;
    m.SetOutput(false, false, false, false);
    const std::string page = m.WritePage("c.htm");
    // Red is the lowest byte: 0x00E61A19 has red 0x19, green 0x1A and blue 0xE6, which snap to 00,
    // 33 and FF. The hidden field must carry the same snapped colour as the body.
    EXPECT_NE(page.find("bgcolor=\"#0033FF\""), std::string::npos);
    EXPECT_NE(page.find("id=\"KXA_BODY_COLOR\" value=\"#0033FF\""), std::string::npos);
}

TEST(ItemWriters, BlockquoteDepthOfEachKindOfNode) {
    PageDocument m;
    ItemPosition root = m.AddRoot("D");
    ItemPosition underRoot = m.AddSentence(1, "a");
    ItemPosition unit = m.Add(ITEM_UNIT, 1, "U");
    ItemPosition inUnit = m.AddSentence(2, "b");
    ItemPosition question = m.AddQuestion(2, "Q");
    ItemPosition inQuestion = m.AddSentence(3, "c");
    // Level 2 after an item of level 3 goes back up: U2 stands in U beside the question, not in
    // the question.
    ItemPosition subUnit = m.Add(ITEM_UNIT, 2, "U2");
    // A unit counts itself and the units around it; any other node here counts only the units
    // around it. A question adds no depth, so the sentence in Q has 1, like the sentence directly
    // in U.
    EXPECT_EQ(m.doc.GetBlockquoteDepth(root), 0);
    EXPECT_EQ(m.doc.GetBlockquoteDepth(underRoot), 0);
    EXPECT_EQ(m.doc.GetBlockquoteDepth(unit), 1);
    EXPECT_EQ(m.doc.GetBlockquoteDepth(inUnit), 1);
    EXPECT_EQ(m.doc.GetBlockquoteDepth(question), 1);
    EXPECT_EQ(m.doc.GetBlockquoteDepth(inQuestion), 1);
    EXPECT_EQ(m.doc.GetBlockquoteDepth(subUnit), 2);
}

TEST(ItemWriters, TheRootWritesTheMaterialSettings) {
    PageDocument m;
    RootRecord root;
    root.BorderScore1 = 80;
    root.BorderScore2 = 50;
    root.StatusAboveBorder1 = LESSON_PASSED;
    root.StatusBetweenBorders = LESSON_INCOMPLETE;
    root.StatusBelowBorder2 = LESSON_BROWSED;
    root.TimeLimitEnabled = 1;
    root.TimeLimitMinutes = 125;
    root.TimeLimitSeconds = 7;
    root.ShowResults = 1;
    root.SaveAnswerDetails = 1;
    root.ScormEnabled = 1;
    root.ProjectType = 2;
    root.RepeatControl = REPEAT_WRONG_ONLY;
    m.AddRoot("S", root);
    m.AddQuestion(1, "Q", 30, 1.0);
    m.SetOutput(false, false, false, false, true);
    const std::string page = m.WritePage("s.htm");
    // The id is searched with its closing quote, so a longer id that begins the same way is not
    // taken for it.
    const auto field = [&](const char* id) { return Between(page, std::string(id) + "\" value=\"", "\""); };
    // Border scores stand as character codes of their digits: 80 is "56,48" as '8' is 56 and '0'
    // is 48.
    EXPECT_EQ(field("KXA_BORDER_POINT1"), "56,48");
    EXPECT_EQ(field("KXA_BORDER_POINT2"), "53,48");
    // 125 minutes and 7 seconds are carried over into hours: 2 * 60 + 5 = 125.
    EXPECT_EQ(CHtmlTemplateWriter::DecodeCharCodes(field("KXA_TIME_LIMIT")), "02:05:07");
    // The three statuses are encoded as well: 49, 52 and 53 are the codes of the digits 1, 4 and
    // 5. The fields from KXA_STATUS_DISP on hold plain numbers.
    EXPECT_EQ(field("KXA_STATUS1"), "49");
    EXPECT_EQ(field("KXA_STATUS2"), "52");
    EXPECT_EQ(field("KXA_STATUS3"), "53");
    EXPECT_EQ(field("KXA_STATUS_DISP"), "1");
    EXPECT_EQ(field("KXA_STATUS_SCORM"), "1");
    EXPECT_EQ(field("KXA_PERFECT_SCORE"), "30");
    EXPECT_EQ(field("KXA_ANSWER_SEND"), "1");
    EXPECT_EQ(field("KXA_CONTROL_OPTION"), "2");
    EXPECT_EQ(field("KXA_STANDARD_TYPE"), "2");
    EXPECT_EQ(m.doc.m_bShowResults, 1);
    // The structure information takes the first border as plain digits, and the same time limit
    // with four-digit hours and hundredths of a second.
    EXPECT_EQ(m.doc.m_structureInfo.m_strMasteryScore, "80");
    EXPECT_EQ(m.doc.m_structureInfo.m_strMaxTimeAllowed, "0002:05:07.00");

    // The preview saves no answer details and reports to no SCORM run-time.
    m.doc.m_posCurrentItem = m.At(0);
    const std::string preview = m.WritePreview();
    EXPECT_EQ(Between(preview, "KXA_ANSWER_SEND\" value=\"", "\""), "0");
    EXPECT_EQ(Between(preview, "KXA_STATUS_SCORM\" value=\"", "\""), "0");
    // The root's ProjectType of 2 gave "2" on the page; the preview has -1 in its place.
    EXPECT_EQ(Between(preview, "KXA_STANDARD_TYPE\" value=\"", "\""), "-1");
}

}  // namespace
}  // namespace kx::testing
