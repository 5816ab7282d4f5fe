/*
 * Runs the output checks over whole materials and compares the error list they leave behind.
 * CheckMaterial builds items that pass, a test spoils chosen fields, and Check or
 * PassesOutputChecks runs the rules: first the single items in tree order, then the whole-material
 * checks. Expected lines carry a 1-based tree position and the item count, so adding an item to a
 * test shifts these numbers. The stored entries hold a kind and a record index instead, and the
 * tests compare those separately.
 */
#include "checks/output_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "checks/check_test_support.h"
#include "document/kx_message_ids.h"

namespace kx {
namespace {

using testing::CheckMaterial;
using testing::U8;
using CallKind = RecordingDocumentHost::CallKind;

TEST(CheckDriver, MaterialOfTheRootAloneIsItemOneOfOne) {
    CheckMaterial m;
    EXPECT_TRUE(m.Check().empty());

    // CheckRootItem trims the name before testing it, so blanks and a tab count as no name.
    m.doc.m_items.front().Name = "  \t";
    EXPECT_EQ(m.Check(), std::vector<std::string>{U8(u8"教材(ページ: 1/1): 教材名がありません。")});
}

TEST(CheckDriver, EveryRunHandsTheListToTheMainWindowAndLeavesTheDecisionToTheCaller) {
    CheckMaterial m;
    EXPECT_TRUE(PassesOutputChecks(m.doc, false, false));
    m.doc.m_items.front().Name = "";
    EXPECT_FALSE(PassesOutputChecks(m.doc, false, false));

    const auto sends = m.host.CallsOf(CallKind::SendToFrame);
    // One send per run: the first run, which found nothing, also handed its empty list to the main
    // window.
    ASSERT_EQ(sends.size(), 2u);
    for (const auto& send : sends) {
        EXPECT_EQ(send.message, WM_KX_SHOW_ERROR_REPORT);
        EXPECT_EQ(send.wParam, reinterpret_cast<std::uintptr_t>(&m.doc));
        EXPECT_EQ(send.lParam, REPORT_MODE_SHOW);
    }
    // The checks never ask and never show a message of their own.
    EXPECT_EQ(m.host.CountOf(CallKind::Ask), 0u);
    EXPECT_EQ(m.host.CountOf(CallKind::ShowMessage), 0u);
}

TEST(CheckDriver, ItemsWithoutChecksAddNoLinesButCount) {
    CheckMaterial m;
    // Positions in this tree: Root 1, unit 2, question 3, comment 4, sentence 5, answer 6, six
    // more kinds at 7 to 12 and ITEM_KXAFILE at 13, hence 6/13 below.
    m.Add(ITEM_UNIT, 1, "Unit");
    m.AddQuestion(2);
    for (const int kind : {ITEM_COMMENT, ITEM_SENTENCE}) m.Add(kind, 3);
    const ItemPosition answer = m.AddAnswer(3, ANSWER_CHOICE);
    m.EditAnswer(answer, [](AnswerRecord& a) { a.Correct[0] = 0; });  // the one line: item 6
    for (const int kind : {ITEM_HINT, ITEM_LINE, ITEM_HORIZON, ITEM_HTML, ITEM_LINK, ITEM_CONTROL}) {
        m.Add(kind, 3);
    }
    m.Add(ITEM_KXAFILE, 1);

    EXPECT_EQ(m.Check(), std::vector<std::string>{
                             U8(u8"解答(ページ: 6/13): 正解のチェックが一つもありません。")});
    EXPECT_EQ(m.app.m_errorReport[0].Kind, ITEM_ANSWER);
    EXPECT_EQ(m.app.m_errorReport[0].RecordIndex, answer->RecordIndex);
    EXPECT_EQ(m.app.m_errorReport[0].Reserved, 0);
}

TEST(CheckDriver, RootLinesPointAtRecordZeroWhateverTheNodeSays) {
    // A plain TestDocument is needed because CheckMaterial adds its Root in the constructor,
    // before the record counter could be moved.
    testing::TestDocument t;
    ASSERT_EQ(t.doc.AppendRootRecord(RootRecord{}), 0);
    // Moving the counter makes the Root node refer to record 1. The line must still name record 0,
    // which CheckRootItem passes as a constant; the empty name is what produces the line.
    t.doc.m_nNextRecordIndex[ITEM_ROOT] = 1;
    const ItemPosition root = t.Add(ITEM_ROOT, 0, "");
    ASSERT_EQ(root->RecordIndex, 1);

    t.doc.CheckAllItems(false, false);
    ASSERT_EQ(t.app.m_errorReport.size(), 1u);
    EXPECT_EQ(t.app.m_errorReport[0].Kind, ITEM_ROOT);
    EXPECT_EQ(t.app.m_errorReport[0].RecordIndex, 0);
}

TEST(CheckDriver, ItemLinesInTreeOrderThenTheFourWholeMaterialChecksInTheirOrder) {
    CheckMaterial m;
    m.AddQuestion(1, "Same");  // item 2, holding 91 answers with ten correct marks each
    // 91 answers with 10 marks each make 910, past the limit of 900. They take positions 3 to 93.
    for (int i = 0; i < 91; ++i) {
        const ItemPosition a = m.AddAnswer(2, ANSWER_COMBOBOX);
        m.EditAnswer(a, [](AnswerRecord& r) { r.Correct.fill(1); });
    }
    m.AddQuestion(1, "Same");                                     // item 94
    const ItemPosition choice = m.AddAnswer(2, ANSWER_CHOICE);    // item 95
    m.EditAnswer(choice, [](AnswerRecord& a) { a.Correct[0] = 0; });
    // MakeGif writes real files, so the file rule of CheckImageItem stays silent and the name
    // clash alone is reported.
    m.AddImage(2, m.MakeGif("A/pic.gif", 1, 1));                  // item 96
    const ItemPosition image = m.AddImage(2, m.MakeGif("B/PIC.gif", 1, 1));  // item 97
    m.AddQuestion(1, "Link");                                     // item 98
    for (const char* file : {"out.txt", "OUT.TXT"}) {             // items 99 and 100
        const ItemPosition link = m.AddAnswer(2, ANSWER_HYPERLINK);
        // Name, URL and output file are all filled in so that these answers add no item line of
        // their own.
        m.EditAnswer(link, [&](AnswerRecord& a) {
            a.LinkName = "name";
            a.LinkUrl = "next.htm";
            a.LinkOutputFile = file;
        });
    }

    // Of each clashing pair the later item is reported: 94, 97 and 100. The line for item 95 still
    // precedes the one for item 94, because the pass over single items ends before the
    // whole-material checks begin.
    EXPECT_EQ(m.Check(),
              (std::vector<std::string>{
                  U8(u8"解答(ページ: 95/100): 正解のチェックが一つもありません。"),
                  U8(u8"+問題(ページ: 94/100): 同じ階層に同名のインデントまたは問題があります。"),
                  U8(u8"+図(ページ: 97/100): ファイル名が同じでパスが異なるファイルがあります。(ファイル: PIC.gif)"),
                  U8(u8"+解答(ページ: 100/100): ハイパーリンク形式の問題で同じ解答ファイルがあります。(解答ファイル: OUT.TXT)"),
                  U8(u8"*教材(ページ: 1/100): 教材全体で正解の数が多過ぎます。（最大900個）"),
              }));
    EXPECT_EQ(m.app.m_errorReport[2].Kind, ITEM_IMAGE);
    EXPECT_EQ(m.app.m_errorReport[2].RecordIndex, image->RecordIndex);
    EXPECT_EQ(m.app.m_errorReport[4].Kind, ITEM_ROOT);
    EXPECT_EQ(m.app.m_errorReport[4].RecordIndex, 0);
}

TEST(CheckDriver, EachRunReplacesTheLinesOfTheRunBefore) {
    CheckMaterial m;
    const ItemPosition answer = m.AddQuestionWithAnswer(ANSWER_MATCHING);
    // The browser is not set back, so the empty list at the end also shows that the output check
    // ignores it.
    m.app.m_nTargetBrowser = BROWSER_NETSCAPE;
    EXPECT_FALSE(m.doc.IsTargetBrowserOk());
    ASSERT_EQ(m.app.m_errorReport.size(), 1u);

    // The output check does not test the browser: its own lines replace the browser line.
    m.EditAnswer(answer, [](AnswerRecord& a) {
        a.MatchComboCount = 1;
        a.GroupCount = 1;
    });
    m.doc.m_items.front().Name = "";
    EXPECT_EQ(m.Check(), std::vector<std::string>{U8(u8"教材(ページ: 1/3): 教材名がありません。")});

    m.doc.m_items.front().Name = "Material";
    EXPECT_TRUE(m.Check().empty());
}

TEST(CheckDriver, EveryKindHasAnItemCheckAndOnlyAnswersAndControlsABrowserCheck) {
    CheckMaterial m;
    m.doc.InstallItemChecks();
    for (int kind = 0; kind < ITEM_KIND_COUNT; ++kind) {
        SCOPED_TRACE(kind);
        // Kinds without rules have a function too, so a null entry means that a kind was left out
        // of the table.
        EXPECT_NE(m.doc.m_pfnCheckItem[kind], nullptr);
        EXPECT_EQ(m.doc.m_pfnCheckBrowser[kind] != nullptr, kind == ITEM_ANSWER || kind == ITEM_CONTROL);
    }
}

TEST(CheckDriver, OutputGoesOnOnlyWithoutLinesForItsOwnFlags) {
    struct Case {
        const char* name;
        std::function<void(CheckMaterial&)> change;
        bool web, p2p, db;  // go on in a Web, a P2P and a database check
    };
    // The three results belong to the flag pairs (false, false), (true, false) and (false, true).
    // A total of 0 passes the database check because CheckRootItem skips that rule there. A blank
    // material id matters to P2P alone, while the control below border score 1 is refused by both
    // P2P and database checks.
    const Case cases[] = {
        {"nothing wrong", [](CheckMaterial&) {}, true, true, true},
        {"total of 0 points (only the whole-material line)",
         [](CheckMaterial& m) { m.EditRoot([](RootRecord& r) { r.AutoScore = 0; });
                                // Score unit 1 matters here: CheckQuestionItem adds its
                                // missing-score line only for unit 0.
                                m.EditQuestion(m.At(1), [](QuestionRecord& q) { q.Score = 0; q.ScoreUnit = 1; }); },
         false, false, true},
        {"no material id", [](CheckMaterial& m) { m.EditRoot([](RootRecord& r) { r.MaterialId = " "; }); },
         true, false, true},
        {"control below border score 1",
         [](CheckMaterial& m) { m.EditRoot([](RootRecord& r) { r.RepeatControl = REPEAT_ALL; }); },
         true, false, false},
        {"answer sending without SCORM",
         [](CheckMaterial& m) { m.EditAnswer(m.At(2), [](AnswerRecord& a) { a.AnswerKind = ANSWER_SUBMIT; }); },
         false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new material per case keeps the changes apart. The three runs below can share it,
        // since each run replaces the list of the one before.
        CheckMaterial m;
        m.AddQuestionWithAnswer();
        c.change(m);
        EXPECT_EQ(PassesOutputChecks(m.doc, false, false), c.web);
        EXPECT_EQ(PassesOutputChecks(m.doc, true, false), c.p2p);
        EXPECT_EQ(PassesOutputChecks(m.doc, false, true), c.db);
    }
}

}  // namespace
}  // namespace kx
