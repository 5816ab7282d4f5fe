// The structure file: its fields in order, each followed by a comma, written whole over an old
// file, and a failed write reported.
#include <gtest/gtest.h>

#include "document/recording_document_host.h"
#include "publish/publish_test_support.h"
#include "publish/publish_texts.h"
#include "publish/structure_csv.h"

namespace kx::testing {
namespace {

// The sample the tests share: four support files and one media file, which appear as the counts 4
// and 1 in the expected row. The title is stored as CP932.
CStructureInfo QuizInfo() {
    CStructureInfo info;
    info.SetPageFileName("quiz.htm");
    info.SetTitle(ToCp932(U8(u8"小テスト")));
    info.SetMasteryScore("60");
    info.SetMaxTimeAllowed("0000:30:00.00");
    for (const std::string* name : {&RUNTIME_ASP_PAGES[0], &CORRECT_MARK_IMAGE, &WRONG_MARK_IMAGE,
                                    &SPACER_IMAGE}) {
        info.AddSupportFile(*name, "");
    }
    info.AddMediaFile("a.gif", "");
    return info;
}

TEST(StructureCsvTest, FieldsInOrderEachFollowedByAComma) {
    CStructureInfo info = QuizInfo();
    // Compared as UTF-8 so that the Japanese title can be written in the source. The empty second
    // value of each file entry shows as the doubled comma after its name.
    EXPECT_EQ(ToUtf8(StructureCsvText(info)),
              U8(u8"KXSB,30001,quiz.htm,,小テスト,60,0000:30:00.00,4,KXAuthorIE31004.asp,,"
                 u8"KXAMaru.gif,,KXABatu.gif,,supecer1815.gif,,1,a.gif,,"));
    // No time limit, no media files; a title with a comma travels between double quotes.
    info.SetMaxTimeAllowed("");
    info.SetTitle("a,b");
    // With the list empty the row ends in the count "0," and no entry follows it.
    info.m_mediaFiles.clear();
    EXPECT_EQ(StructureCsvText(info),
              "KXSB,30001,quiz.htm,,\"a,b\",60,,4,KXAuthorIE31004.asp,,KXAMaru.gif,,KXABatu.gif,,"
              "supecer1815.gif,,0,");
}

TEST(StructureCsvTest, WritingReplacesAnOldFileWhole) {
    ScratchFolder folder;
    RecordingDocumentHost host;
    // The old file is far longer than the new row, so any bytes left from it would make the
    // comparison fail.
    const std::string path = folder.MakeFile("quiz.csv", std::string(4000, 'x'));
    ASSERT_EQ(WriteStructureCsv(QuizInfo(), path, host), 1);
    std::ifstream in(NativePath(path), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), StructureCsvText(QuizInfo()));
    EXPECT_TRUE(host.calls.empty());
}

TEST(StructureCsvTest, AFailedWriteIsReported) {
    ScratchFolder folder;
    RecordingDocumentHost host;
    // The folder "missing" is never created, so the file cannot be opened for writing.
    const std::string path = folder.Text() + "missing/quiz.csv";
    EXPECT_EQ(WriteStructureCsv(QuizInfo(), path, host), 0);
    const auto messages = host.CallsOf(RecordingDocumentHost::CallKind::ShowMessage);
    // Asserted rather than expected, because messages[0] is read next.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, path + "\n\n" + MSG_STRUCTURE_FILE_WRITE_ERROR);
    // The failed write must leave no file under the final name.
    EXPECT_FALSE(PathTextExists(path));
}

}  // namespace
}  // namespace kx::testing
