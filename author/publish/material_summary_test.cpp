// The summary before an output: its two texts for each kind, the batch list, the caption and
// the one-time script-update flag.
#include <gtest/gtest.h>

#include "publish/material_summary.h"
#include "publish/publish_test_support.h"
#include "publish/publish_texts.h"

namespace kx::testing {
namespace {

/// A material of two questions (40 points each), one with an answer comment and one with a
/// hyperlink answer whose points stay open, plus an answer-sending answer; a time limit of
/// 90 minutes and 5 seconds, border scores 60 and 30, SCORM on with the standard type.
struct SummaryMaterial : PublishMaterial {
    // Edits the items the base fixture brings, position 1 as a question and position 2 as an
    // answer, then adds the second question and its answers. The expectations of the tests below
    // depend on these values.
    SummaryMaterial() {
        doc.m_items.front().Name = "Quiz";
        EditQuestion(At(1), [](QuestionRecord& q) { q.Score = 40; });
        // Counts as the one answer comment, which by itself already calls for the score button.
        EditAnswer(At(2), [](AnswerRecord& a) { a.CommentsEnabled = 1; });
        EditQuestion(AddQuestion(), [](QuestionRecord& q) { q.Score = 40; });
        EditAnswer(AddAnswer(2, ANSWER_HYPERLINK), [](AnswerRecord& a) { a.LinkOutputKind = LINK_OUTPUT_SCORE; });
        AddAnswer(2, ANSWER_SUBMIT);
        EditRoot([](RootRecord& r) {
            r.BorderScore1 = 60;
            r.BorderScore2 = 30;
            r.TimeLimitEnabled = 1;
            // Above 59 on purpose, so that the time line must carry minutes over into hours: 90
            // becomes 01:30.
            r.TimeLimitMinutes = 90;
            r.TimeLimitSeconds = 5;
            r.ScormEnabled = 1;
            r.ProjectType = 2;
            r.ShowResults = 1;
            r.ShowRightWrong = 1;
            // Reaches the default branch of RepeatText, the repeat of wrong answers only.
            r.RepeatControl = 2;
        });
    }
};

// Compares both texts whole, which also fixes the order of the lines and their "\r\n" ends. The
// total is 40 + 40 = 80 with two answers open, and the details line reads しない because the fixture
// leaves that setting alone.
TEST(MaterialSummaryTest, WebSummaryListsTheMaterialAndItsSettings) {
    SummaryMaterial m;
    // Moves the browser off its default, which the database summary below shows as IE.
    m.app.m_nTargetBrowser = BROWSER_NETSCAPE;
    const OutputConfirmation s = MakeMaterialSummary(m.doc, 1);
    EXPECT_EQ(s.kind, 1);
    EXPECT_EQ(ToUtf8(s.materialText),
              U8(u8"<教材名> 'Quiz'\r\n<問題数> 2問\r\n<解答コメント> 1問\r\n<配点合計> 80点(2?)\r\n"
                 u8"<境界点1> 60点\r\n<境界点2> 30点\r\n<制限時間> 01:30:05\r\n"
                 u8"<SCORM 形式> 標準\r\n<ターゲット ブラウザ> NN\r\n"));
    EXPECT_EQ(ToUtf8(s.settingsText),
              U8(u8"<解答結果の表示> する\r\n<解答の正誤表示> する\r\n<解答詳細の保存> しない\r\n"
                 u8"<繰り返し制御> 境界点1未満のとき不正解のみ解答\r\n<Web セーフ カラー> 無効\r\n"
                 u8"<採点ボタン名> '解答を採点する'\r\n<終了ボタン名> '解答を送信する'\r\n"
                 u8"<中断ボタン名> '解答を中断する'\r\n"));
}

// Uses one material for both kinds, so the differences come from the kind alone. Searching for two
// neighbouring lines as one text also proves that nothing stands between them.
TEST(MaterialSummaryTest, P2PAndDatabaseSummariesLeaveOutWhatDoesNotApply) {
    SummaryMaterial m;
    // Selects the second engine name; the batch test leaves this value unset and gets the first,
    // Jet Engine.
    m.profile.WriteInt("P2P", "DB Engine", 1);
    const OutputConfirmation p2p = MakeMaterialSummary(m.doc, 2);
    const std::string p2pText = ToUtf8(p2p.materialText);
    EXPECT_NE(p2pText.find(U8(u8"<SCORM 形式> －\r\n<DB エンジン> SQL Server/MSDE\r\n")),
              std::string::npos);
    EXPECT_NE(ToUtf8(p2p.settingsText).find(U8(u8"<繰り返し制御> －\r\n")), std::string::npos);

    const OutputConfirmation db = MakeMaterialSummary(m.doc, 3);
    const std::string dbText = ToUtf8(db.materialText);
    EXPECT_NE(dbText.find(U8(u8"<配点合計> －\r\n")), std::string::npos);
    EXPECT_NE(dbText.find(U8(u8"<SCORM 形式> 標準\r\n<ターゲット ブラウザ> IE\r\n")), std::string::npos);
    EXPECT_NE(ToUtf8(db.settingsText).find(U8(u8"<繰り返し制御> －\r\n")), std::string::npos);
}

TEST(MaterialSummaryTest, MaterialWithoutQuestions) {
    CheckMaterial m;
    // The button lines quote these captions, so this fixture needs them filled in before a summary
    // is made.
    m.doc.m_materialStrings = CKXAuthorDoc::DefaultMaterialStrings();
    m.EditRoot([](RootRecord& r) {
        // SCORM and the right/wrong display are both on, yet the abort and score buttons must show
        // "－", because each also needs a question here.
        r.ScormEnabled = 1;
        r.ShowRightWrong = 1;
    });
    const OutputConfirmation s = MakeMaterialSummary(m.doc, 1);
    const std::string material = ToUtf8(s.materialText);
    const std::string settings = ToUtf8(s.settingsText);
    EXPECT_NE(material.find(U8(u8"<問題数> 0問\r\n")), std::string::npos);
    EXPECT_NE(material.find(U8(u8"<配点合計> 0点\r\n")), std::string::npos);
    EXPECT_NE(material.find(U8(u8"<制限時間> 無制限\r\n")), std::string::npos);
    EXPECT_NE(settings.find(U8(u8"<採点ボタン名> －\r\n<終了ボタン名> '終了して次へ'\r\n"
                               u8"<中断ボタン名> －\r\n")),
              std::string::npos);
}

// Refuses first and accepts afterwards on the same document, so the second half starts from a flag
// that the refusal has left set.
TEST(MaterialSummaryTest, ConfirmingClearsTheScriptUpdateFlagOnce) {
    SummaryMaterial m;
    m.dialogs.confirm = false;
    EXPECT_FALSE(m.doc.ShowMaterialSummary(1));
    EXPECT_EQ(m.app.m_bScriptUpdate, 1);
    EXPECT_FALSE(m.profile.HasValue("Update Flag", "Script 31004"));

    m.dialogs.confirm = true;
    EXPECT_TRUE(m.doc.ShowMaterialSummary(2));
    EXPECT_EQ(m.app.m_bScriptUpdate, 0);
    // The fallback 7 differs from the expected 0, so a 0 here proves that the value was really
    // written.
    EXPECT_EQ(m.profile.GetInt("Update Flag", "Script 31004", 7), 0);
    // Stops the test on a wrong count, since the next line reads the second entry. The refused
    // summary is recorded as well.
    ASSERT_EQ(m.dialogs.summaries.size(), 2u);
    EXPECT_EQ(m.dialogs.summaries[1].kind, 2);

    // Without dialogs nothing is confirmed.
    m.doc.SetOutputDialogs(nullptr);
    EXPECT_FALSE(m.doc.ShowMaterialSummary(1));
}

// Runs one row per mode with the exact list and settings expected. The mode 1 row has a path under
// My Documents and one elsewhere, which must stay whole; only mode 2 has the engine line.
TEST(MaterialSummaryTest, BatchSummaryShortensPathsUnderTheModesBase) {
    struct Case {
        int mode;
        std::vector<std::string> outputs;
        std::string list;
        std::string settings;
    };
    PublishMaterial m;
    const std::string docs = m.home.Text() + "Documents";
    // Has no separator at its end, so the cut path keeps its own '/' and gets just "." in front.
    m.profile.WriteString("P2P", "Default Folder", "/srv/p2p");
    const std::vector<Case> cases = {
        {1, {docs + "/x/a.htm", "/elsewhere/b.htm"}, "./x/a.htm\r\n/elsewhere/b.htm\r\n",
         U8(u8"<Web セーフ カラー> 無効\r\n")},
        {0, {"ftp://host/dir/a.htm"}, "./ftp://host/dir/a.htm\r\n", U8(u8"<Web セーフ カラー> 無効\r\n")},
        {2, {"/srv/p2p/c.htm"}, "./c.htm\r\n",
         U8(u8"<DB エンジン> Jet Engine\r\n<Web セーフ カラー> 無効\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const OutputConfirmation s = MakeBatchSummary(m.doc, c.mode, c.outputs);
        EXPECT_EQ(s.kind, 4);
        EXPECT_EQ(s.outputCount, static_cast<int>(c.outputs.size()));
        EXPECT_EQ(s.materialText, c.list);
        EXPECT_EQ(ToUtf8(s.settingsText), c.settings);
    }
    // With an FTP site the site is cut off; the flag is cleared whatever the answer.
    m.profile.WriteString("FTP Information", "Site", "ftp://host/dir");
    EXPECT_EQ(MakeBatchSummary(m.doc, 0, {"ftp://host/dir/a.htm"}).materialText, "./a.htm\r\n");
    m.dialogs.confirm = false;
    EXPECT_FALSE(m.doc.ShowBatchSettingsSummary(0, {}, {"a"}));
    EXPECT_EQ(m.app.m_bScriptUpdate, 0);
}

TEST(MaterialSummaryTest, CaptionNamesTheKind) {
    EXPECT_EQ(ToUtf8(OutputConfirmCaption(1, 0)), U8(u8"教材 HTML ファイルの出力確認 - [WEB 教材]"));
    EXPECT_EQ(ToUtf8(OutputConfirmCaption(3, 0)), U8(u8"教材 HTML ファイルの出力確認 - [DB 教材]"));
    // The count 12 shows up only here; the calls above pass 0 and their captions carry no total.
    EXPECT_EQ(ToUtf8(OutputConfirmCaption(4, 12)),
              U8(u8"教材 HTML ファイルの出力確認 - [一括保存] - 合計12個"));
}

}  // namespace
}  // namespace kx::testing
