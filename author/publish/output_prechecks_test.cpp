// The checks before an output: each one's message, and whether it lets its caller go on.
#include <gtest/gtest.h>

#include "publish/publish_test_support.h"
#include "publish/publish_texts.h"
#include "publish/support_file_copy.h"
#include "text/hex_dump.h"

namespace kx::testing {
namespace {

// Pins the encoded bytes of two messages and the text of one dialog title. Comparing hex instead
// of a literal keeps the check independent of how this source file is encoded, and the short
// prefixes are enough to notice a text that was converted twice or not at all.
TEST(OutputPrechecksTest, TextsKeepTheirBytes) {
    EXPECT_EQ(HexDump(MSG_P2P_NO_COMPUTER.substr(0, 6)), "2D 20 8A C7 97 9D");
    EXPECT_EQ(HexDump(MSG_NO_QUESTIONS.substr(0, 4)), "8B B3 8D DE");
    EXPECT_EQ(ToUtf8(WEB_SAVE_TITLE), U8(u8"Web ページとして保存"));
}

TEST(OutputPrechecksTest, OldDocumentStopsUntilSavedInTheCurrentVersion) {
    PublishMaterial m;
    EXPECT_TRUE(m.doc.CheckOldDocument(true));
    m.app.m_nDocVersion = DOC_VERSION_COMPAT;
    // The argument only decides whether the author is told. With false the old version is refused
    // just the same, but no message is recorded. The single message expected after the second
    // refusal therefore comes from the call with true alone.
    EXPECT_FALSE(m.doc.CheckOldDocument(false));
    EXPECT_TRUE(m.Messages().empty());
    EXPECT_FALSE(m.doc.CheckOldDocument(true));
    EXPECT_EQ(m.Messages(), std::vector<std::string>{MSG_OLD_DOCUMENT_OUTPUT});
}

TEST(OutputPrechecksTest, CapturedPicturesStopUntilTheDocumentIsSaved) {
    PublishMaterial m;
    EXPECT_TRUE(m.doc.CheckTempImageFiles());
    std::string imageFolder;
    // The folder is taken from the application instead of being spelled out, so the picture lies
    // exactly where the check looks for captured ones.
    m.app.GetImageFolder(imageFolder);
    m.AddImage(2, imageFolder + "capture1.jpg");
    EXPECT_FALSE(m.doc.CheckTempImageFiles());
    EXPECT_EQ(m.Messages(), std::vector<std::string>{MSG_TEMP_IMAGE_FILES});
}

TEST(OutputPrechecksTest, ScormScoreTotalAsksAboveOneHundred) {
    struct Case {
        int score;
        bool ask;
        std::optional<AskAnswer> answer;
        bool expected;
        bool asked;
    };
    // The limit itself still passes: 100 is accepted without a question, while 101 depends on the
    // answer. With ask false, 101 is refused at once and no question is recorded.
    const Case cases[] = {
        {100, true, std::nullopt, true, false},
        {101, true, AskAnswer::Yes, true, true},
        {101, true, AskAnswer::No, false, true},
        {101, false, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        PublishMaterial m;
        m.EditQuestion(m.At(1), [&](QuestionRecord& q) { q.Score = c.score; });
        if (c.answer) m.Answer({*c.answer});
        EXPECT_EQ(m.doc.CheckScormScoreTotal(c.ask), c.expected);
        // The whole list is compared, so a question in a row that expects none fails as surely as
        // a missing one.
        EXPECT_EQ(m.Questions(), c.asked ? std::vector<std::string>{MSG_SCORM_SCORE_OVER}
                                         : std::vector<std::string>{});
    }
}

TEST(OutputPrechecksTest, ScormAnswerDetailsAskOnlyForTheStandardType) {
    struct Case {
        int details, scorm, type;
        bool ask;
        std::optional<AskAnswer> answer;
        bool expected;
    };
    // Only details 1, SCORM 1 and type 2 together stop the output. Each of the last three rows
    // changes one of the three to 0 and passes unasked, and the row with ask false is refused
    // unasked.
    const Case cases[] = {
        {1, 1, 2, true, AskAnswer::Yes, true},  {1, 1, 2, true, AskAnswer::No, false},
        {1, 1, 2, false, std::nullopt, false},  {0, 1, 2, true, std::nullopt, true},
        {1, 0, 2, true, std::nullopt, true},    {1, 1, 0, true, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.details << c.scorm << c.type << c.ask);
        PublishMaterial m;
        m.EditRoot([&](RootRecord& r) {
            r.SaveAnswerDetails = c.details;
            r.ScormEnabled = c.scorm;
            r.ProjectType = c.type;
        });
        if (c.answer) m.Answer({*c.answer});
        EXPECT_EQ(m.doc.CheckScormAnswerDetails(c.ask), c.expected);
        // An answer is given in exactly the rows that should ask, so its presence doubles as the
        // expected number of questions.
        EXPECT_EQ(m.Questions().size(), c.answer ? 1u : 0u);
    }
}

TEST(OutputPrechecksTest, P2PSettingsListWhatIsMissing) {
    PublishMaterial m;
    m.profile.WriteString("P2P", "User", "kxa");
    // A name of blanks counts as missing. The save folder is never written at this point, so the
    // one message lists both, and the user name, which is set, is not mentioned.
    m.profile.WriteString("P2P", "Computer", "  ");
    EXPECT_FALSE(m.doc.CheckP2PSettings());
    ASSERT_EQ(m.Messages().size(), 1u);
    EXPECT_EQ(ToUtf8(m.Messages()[0]), U8(u8"- 管理コンピュータ名の指定がありません。\n"
                                          u8"- P2P 教材の保存先の指定がありません。\n\n"
                                          u8"[設定]-[P2P 教材の情報] で設定してください。"));

    m.profile.WriteString("P2P", "Computer", "server");
    m.profile.WriteString("P2P", "Default Folder", "/srv/kxa");
    EXPECT_TRUE(m.doc.CheckP2PSettings());
    // The count still includes the message of the first check; the check that passed added none.
    EXPECT_EQ(m.Messages().size(), 1u);
}

TEST(OutputPrechecksTest, DatabaseFolderAsksWhetherToGoOn) {
    PublishMaterial m;
    const std::string database = m.home.Text() + "db";
    // Without a database folder nothing matches, not even the root folder.
    EXPECT_TRUE(m.doc.ConfirmSaveInDbFolder("/a.kxa"));
    m.profile.WriteString("DB", "Path", database);  // no trailing separator
    EXPECT_TRUE(m.doc.ConfirmSaveInDbFolder(m.home.Text() + "a.kxa"));
    EXPECT_TRUE(m.Questions().empty());
    // No answer is queued yet, so the question is recorded but the result is false: only a Yes
    // lets the save go on.
    EXPECT_FALSE(m.doc.ConfirmSaveInDbFolder(database + "/a.kxa"));
    m.Answer({AskAnswer::Yes});
    EXPECT_TRUE(m.doc.ConfirmSaveInDbFolder(database + "/A.kxa"));
    ASSERT_EQ(m.Questions().size(), 2u);
    // The question shows the folder with a closing backslash, although the setting was stored
    // without a separator.
    EXPECT_EQ(m.Questions()[0], database + "\\\n\n" + MSG_SAVE_INTO_DB_FOLDER);
}

TEST(OutputPrechecksTest, AnswerMarksAreCopiedOverOldOnes) {
    PublishMaterial m;
    const std::string page = m.out.Text() + "page.htm";
    // The old file stands there before the copy, so finding "GIF" at its start afterwards proves
    // that it was replaced and not skipped.
    m.out.MakeFile(CORRECT_MARK_IMAGE, "old");
    ASSERT_TRUE(m.doc.CopyAnswerMarkImages(page, std::string(KX_PROGRAM_DIR) + "/KXAuthor"));
    for (const std::string* name : {&CORRECT_MARK_IMAGE, &WRONG_MARK_IMAGE, &SPACER_IMAGE}) {
        EXPECT_EQ(m.ReadOut(*name).substr(0, 3), "GIF") << *name;
    }
    // A program folder without the images: the first copy fails and the old file stays.
    m.out.MakeFile(CORRECT_MARK_IMAGE, "old");
    EXPECT_FALSE(m.doc.CopyAnswerMarkImages(page, m.home.Text() + "KXAuthor"));
    EXPECT_EQ(m.ReadOut(CORRECT_MARK_IMAGE), "old");
}

TEST(OutputPrechecksTest, SupportFileCopyLeavesNoTemporaryFile) {
    ScratchFolder folder;
    const std::string source = folder.MakeFile("a.gif", "new");
    const std::string target = folder.MakeFile("b/a.gif", "old");
    EXPECT_FALSE(CopySupportFile(folder.Text() + "missing.gif", target));
    ASSERT_TRUE(CopySupportFile(source, target));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(NativePath(folder.Text() + "b"))) {
        static_cast<void>(entry);
        ++files;
    }
    // The target's folder may hold only a.gif. A temporary file left by either the failed or the
    // successful copy would raise the count to 2.
    EXPECT_EQ(files, 1);
    std::ifstream in(NativePath(target));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
}

}  // namespace
}  // namespace kx::testing
