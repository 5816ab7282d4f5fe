/*
 * Tests how report lines are formatted and stored, and what the error report window does with the
 * finished list. The first tests build their lists by hand with AddReportLine; the jump test runs
 * a real check and then follows its lines back into the tree.
 */
#include "checks/error_list.h"

#include <gtest/gtest.h>

#include <string>

#include "checks/check_test_support.h"
#include "checks/report_line.h"
#include "document/kx_message_ids.h"

namespace kx {
namespace {

using testing::CheckMaterial;
using CallKind = RecordingDocumentHost::CallKind;

TEST(ReportLine, FillsPlaceholdersInOrder) {
    EXPECT_EQ(FormatReportText("a%db%sc%d", {"1", "x", "22"}), "a1bxc22");
    EXPECT_EQ(FormatReportText("%d/%d", {"3"}), "3/%d");        // missing argument: kept
    EXPECT_EQ(FormatReportText("100%% %x %", {"1"}), "100%% %x %");  // other uses of '%' copied
}

TEST(ReportLine, EntryTextIsCutToTheFieldOnACharacterBoundary) {
    std::deque<ReportEntry> list;
    const std::string twoByte = Cp932Literal(u8"字");
    std::string text;  // 2 x 130 bytes: byte 255 would be the first half of a character
    for (int i = 0; i < 130; ++i) text += twoByte;
    AddReportLine(list, ITEM_IMAGE, 7, text);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Kind, ITEM_IMAGE);
    EXPECT_EQ(list[0].RecordIndex, 7);
    EXPECT_EQ(list[0].Reserved, 0);
    // The text has 260 bytes. A cut at 255 would split the 128th character, so 127 whole
    // characters, 254 bytes, remain.
    EXPECT_EQ(list[0].Text.str(), text.substr(0, 254));
}

TEST(ErrorList, LongestLineIsTheFirstOfTheGreatestLength) {
    std::deque<ReportEntry> list;
    EXPECT_EQ(FindLongestReportLine(list), -1);
    // "abcd" and "wxyz" tie at four characters, and index 1 is the earlier of the two.
    for (const char* text : {"ab", "abcd", "wxyz", "abc"}) AddReportLine(list, 0, 0, text);
    EXPECT_EQ(FindLongestReportLine(list), 1);
}

TEST(ErrorList, StoredPlaceIsBroughtOntoTheScreen) {
    EXPECT_EQ(PlaceReportWindow(300, 200, 1024, 768), std::make_pair(300, 200));
    EXPECT_EQ(PlaceReportWindow(5000, 200, 1024, 768), std::make_pair(1024, 200));
    EXPECT_EQ(PlaceReportWindow(1040, 784, 1024, 768), std::make_pair(1040, 784));  // 16 beyond: kept
    EXPECT_EQ(PlaceReportWindow(1041, 785, 1024, 768), std::make_pair(1024, 768));
}

TEST(ErrorList, JumpSelectsTheItemOfTheLine) {
    CheckMaterial m;
    m.AddQuestion();
    const ItemPosition answer = m.AddAnswer(2, ANSWER_CHOICE);
    m.EditAnswer(answer, [](AnswerRecord& a) { a.Correct[0] = 0; });
    m.doc.m_items.front().Name = "";
    m.Check();
    ASSERT_EQ(m.app.m_errorReport.size(), 2u);

    EXPECT_EQ(JumpToReportLine(&m.doc, m.app.m_errorReport, 1), ReportJump::Selected);
    EXPECT_EQ(JumpToReportLine(&m.doc, m.app.m_errorReport, 0), ReportJump::Selected);
    auto sends = m.host.CallsOf(CallKind::SendToFrame);
    ASSERT_EQ(sends.size(), 3u);  // the check's own, then the two jumps
    EXPECT_EQ(sends[1].message, WM_KX_SELECT_ITEM);
    // The message carries a 0-based tree index: Root 0, question 1, answer 2. The same answer
    // would read as position 3 in a report line.
    EXPECT_EQ(sends[1].wParam, 2u);
    EXPECT_EQ(sends[1].lParam, 0);
    EXPECT_EQ(sends[2].wParam, 0u);

    // The author deleted the answer while the window was open: the window beeps.
    ItemPosition next;
    m.doc.EraseItemNode(m.At(2), next);
    EXPECT_EQ(JumpToReportLine(&m.doc, m.app.m_errorReport, 1), ReportJump::NoItem);
    // The list has two lines, so 2 is the first index past its end.
    EXPECT_EQ(JumpToReportLine(&m.doc, m.app.m_errorReport, 2), ReportJump::NoItem);
    EXPECT_EQ(JumpToReportLine(nullptr, m.app.m_errorReport, 0), ReportJump::NoDocument);
    // Still the three sends from before: a jump that fails tells the main window nothing.
    EXPECT_EQ(m.host.CountOf(CallKind::SendToFrame), 3u);
    EXPECT_EQ(m.app.m_errorReport.size(), 2u);  // the list stays as it is
}

}  // namespace
}  // namespace kx
