// The document base: path name, title, the recent-file hand-off and the save question.
#include <gtest/gtest.h>

#include "document/test_document.h"
#include "text/hex_dump.h"

namespace kx {
namespace {

using Call = RecordingDocumentHost::CallKind;

TEST(DocumentBase, ThePathNameGivesTheTitleAndGoesToTheRecentFiles) {
    testing::TestDocument t;
    EXPECT_EQ(t.doc.GetTitle(), DocumentBase::UntitledTitle());
    EXPECT_EQ(HexDump(DocumentBase::UntitledTitle()), "96 B3 91 E8");

    t.doc.SetPathName("/home/u/quiz.kxa");
    EXPECT_EQ(t.doc.GetPathName(), "/home/u/quiz.kxa");
    EXPECT_EQ(t.doc.GetTitle(), "quiz.kxa");
    t.doc.SetPathName("/home/u/other.kxa", false);
    t.doc.SetPathName("");
    EXPECT_EQ(t.doc.GetTitle(), DocumentBase::UntitledTitle());
    // While the database open reads its first page file, no path enters the list.
    t.doc.m_bAddToMru = 0;
    t.doc.SetPathName("/db/page1.kxa");
    EXPECT_EQ(t.doc.GetTitle(), "page1.kxa");

    const auto recent = t.host.CallsOf(Call::AddToRecentFileList);
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent[0].text, "/home/u/quiz.kxa");
}

TEST(DocumentBase, TheSaveQuestionNamesTheTitle) {
    testing::TestDocument t;
    t.doc.SetPathName("/home/u/quiz.kxa", false);
    EXPECT_EQ(HexDump(t.doc.SaveChangesQuestion()),
              HexDump("quiz.kxa" + Cp932Literal(u8" への変更を保存しますか?")));
    EXPECT_EQ(HexDump(t.doc.SaveChangesQuestion().substr(8)),
              "20 82 D6 82 CC 95 CF 8D 58 82 F0 95 DB 91 B6 82 B5 82 DC 82 B7 82 A9 3F");
}

}  // namespace
}  // namespace kx
