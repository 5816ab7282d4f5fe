// The input checks of the Root, Question, Image, Animation and Sound items.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "checks/check_test_support.h"

namespace kx {
namespace {

using testing::CheckMaterial;
using testing::U8;
using Lines = std::vector<std::string>;

// One table row: build edits a fresh CheckMaterial, the two flags become the arguments of Check,
// and expected must equal the returned lines exactly and in order. An empty list therefore asserts
// that nothing at all is reported, not just that one particular line is absent.
struct Case {
    const char* name;
    std::function<void(CheckMaterial&)> build;  // everything after the Root
    // Both flags false is what the row names call the Web case. No row sets both.
    bool bP2P;
    bool bDb;
    Lines expected;
};

// Every row starts from a newly constructed CheckMaterial, so edits to the records do not carry
// over to the next one. The trace puts the row's name into a failure message, and EXPECT_EQ lets
// the remaining rows run after a mismatch.
void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckMaterial m;
        c.build(m);
        EXPECT_EQ(m.Check(c.bP2P, c.bDb), c.expected);
    }
}

/// count questions with a combo-box answer each (10 points per question).
void AddQuestions(CheckMaterial& m, int count) {
    // Each call adds two items, a question and its answer. That gives the totals in the expected
    // lines: ten questions make 1 + 10 * 2 = 21 items with the Root, one question makes 3.
    for (int i = 0; i < count; ++i) m.AddQuestionWithAnswer();
}

/// A hyperlink answer whose output file carries the score, so its points are given outside.
void MakeOpenScoreLink(CheckMaterial& m, ItemPosition answer) {
    // The rows that use this helper expect no line about the link itself, so the values set here
    // must not raise one either.
    m.EditAnswer(answer, [](AnswerRecord& a) {
        a.AnswerKind = ANSWER_HYPERLINK;
        a.LinkOutputKind = LINK_OUTPUT_SCORE;
        a.LinkName = "name";
        a.LinkUrl = "next.htm";
        a.LinkOutputFile = "score.txt";
    });
}

// The expected lines carry the item's position and the item count: 1/1 is a Root alone, 1/3 a Root
// followed by one question and its answer. Switched settings are tested in both states, because an
// empty value counts only while its switch is on.
TEST(RootCheck, MaterialSettings) {
    // Wraps an edit of the Root as a build function. The inner lambda copies change, because
    // RunCases calls it after this lambda has returned and a reference would dangle.
    auto root = [](std::function<void(RootRecord&)> change) {
        return [change](CheckMaterial& m) { m.EditRoot(change); };
    };
    // The time limit rows sit on both sides of the boundary: 0 min 0 s is refused, a single second
    // is enough, and with the switch off the zeros are accepted.
    RunCases({
        {"name of blanks", [](CheckMaterial& m) { m.doc.m_items.front().Name = " \t "; }, false, false,
         {U8(u8"教材(ページ: 1/1): 教材名がありません。")}},
        {"time limit on, 0 min 0 s",
         root([](RootRecord& r) { r.TimeLimitEnabled = 1; }), false, false,
         {U8(u8"教材(ページ: 1/1): 制限時間がありません。")}},
        {"time limit on, 0 min 1 s",
         root([](RootRecord& r) { r.TimeLimitEnabled = 1; r.TimeLimitSeconds = 1; }), false, false, {}},
        {"time limit off, 0 min 0 s", root([](RootRecord& r) { r.TimeLimitEnabled = 0; }), false, false, {}},
        {"background image missing",
         [](CheckMaterial& m) { m.EditRoot([&](RootRecord& r) {
             // This row never creates none.gif, so the path names no existing file.
             r.BackgroundImageEnabled = 1;
             r.BackgroundImage = m.files.Text() + "none.gif"; }); },
         false, false, {U8(u8"教材(ページ: 1/1): 背景画像のパスが不正です。")}},
        {"background image present",
         [](CheckMaterial& m) { const std::string file = m.MakeGif("back.gif", 2, 2);
             // The inner lambda holds file by reference, so this relies on EditRoot applying the
             // change before it returns.
             m.EditRoot([&](RootRecord& r) { r.BackgroundImageEnabled = 1; r.BackgroundImage = file; }); },
         false, false, {}},
        {"background image off and missing",
         root([](RootRecord& r) { r.BackgroundImage = "/no/such/back.gif"; }), false, false, {}},
        {"page effect on, 0 s", root([](RootRecord& r) { r.PageEffectEnabled = 1; }), false, false,
         {U8(u8"教材(ページ: 1/1): ページ エフェクト時間がありません。")}},
        {"page effect off, 0 s", root([](RootRecord& r) { r.PageEffectSeconds = 0; }), false, false, {}},
        {"border 1 below border 2 without questions",
         root([](RootRecord& r) { r.BorderScore1 = 10; r.BorderScore2 = 20; }), false, false, {}},
        {"border 1 below border 2",
         [](CheckMaterial& m) { AddQuestions(m, 1);
             // The borders are compared only once there is a question: the same 10 and 20 on a
             // Root alone give no line in the row above. Only a strictly smaller border 1 is
             // reported, as the next row shows with 20 and 20.
             m.EditRoot([](RootRecord& r) { r.BorderScore1 = 10; r.BorderScore2 = 20; }); },
         false, false, {U8(u8"教材(ページ: 1/3): 境界点１より境界点２の方が大きくなっています。")}},
        {"border 1 equal to border 2",
         [](CheckMaterial& m) { AddQuestions(m, 1);
             m.EditRoot([](RootRecord& r) { r.BorderScore1 = 20; r.BorderScore2 = 20; }); },
         false, false, {}},
    });
}

// The total comes from TotalScore when AutoScore is set, and otherwise from the scores of the
// questions. Both ways are tested at their limits, and a total of 0 is tested with questions that
// may and may not go without points.
TEST(RootCheck, ScoreTotals) {
    // Ten questions with one answer each put the smallest allowed total at 10, so 9 is refused and
    // 10 passes.
    auto autoScore = [](int total) {
        return [total](CheckMaterial& m) { AddQuestions(m, 10);
            m.EditRoot([total](RootRecord& r) { r.AutoScore = 1; r.TotalScore = total; }); };
    };
    // Replaces the 10 points the question starts with, so the total equals score. At counts from 0
    // with the Root first, while the messages count from 1: At(1) is shown as 2/3.
    auto oneQuestionOf = [](int score) {
        return [score](CheckMaterial& m) { AddQuestions(m, 1);
            m.EditQuestion(m.At(1), [score](QuestionRecord& q) { q.Score = score; }); };
    };
    // The upper limit is inclusive: 9999 passes and 10000 does not. A total of 0 gives two lines,
    // the Root's before the question's, and a database check expects neither of them.
    RunCases({
        {"automatic: 9 points for 10 questions", autoScore(9), false, false,
         {U8(u8"教材(ページ: 1/21): 合計得点が小さ過ぎます。(10以上)")}},
        {"automatic: 10 points for 10 questions", autoScore(10), false, false, {}},
        {"automatic: 0 points without questions",
         [](CheckMaterial& m) { m.EditRoot([](RootRecord& r) { r.AutoScore = 1; }); }, false, false, {}},
        {"total 10000", oneQuestionOf(10000), false, false,
         {U8(u8"教材(ページ: 1/3): 合計得点が大き過ぎます。(9999以下)")}},
        {"total 9999", oneQuestionOf(9999), false, false, {}},
        {"total 0", oneQuestionOf(0), false, false,
         {U8(u8"*教材(ページ: 1/3): 教材全体で配点合計が0点になっています。"),
          U8(u8"問題(ページ: 2/3): 問題に得点がありません。")}},
        {"total 0 in a database check: neither line", oneQuestionOf(0), false, true, {}},
        {"total 0, every question scored outside the page",
         [](CheckMaterial& m) {
             // Builds Root, question, answer, question, answer at positions 0 to 4. The order of
             // the calls matters, because the loop below finds the questions at 1 and 3.
             m.AddQuestion();
             MakeOpenScoreLink(m, m.AddAnswer(2, ANSWER_HYPERLINK));
             m.AddQuestion();
             m.AddAnswer(2, ANSWER_SUBMIT);
             // Goes with the ANSWER_SUBMIT answer; the answer sending row of the question test
             // pairs the two settings as well.
             m.EditRoot([](RootRecord& r) { r.ScormEnabled = 1; });
             for (const int i : {1, 3}) m.EditQuestion(m.At(i), [](QuestionRecord& q) { q.Score = 0; });
         },
         false, false, {}},
        {"total 0, one ordinary question among those scored outside",
         [](CheckMaterial& m) {
             // Differs from the row above in the second question, which now has an ordinary
             // combo-box answer. That one question is enough to bring back the Root's line, and
             // the question line names only it: position 3, shown as 4/5.
             m.AddQuestion();
             MakeOpenScoreLink(m, m.AddAnswer(2, ANSWER_HYPERLINK));
             AddQuestions(m, 1);
             for (const int i : {1, 3}) m.EditQuestion(m.At(i), [](QuestionRecord& q) { q.Score = 0; });
         },
         false, false,
         {U8(u8"*教材(ページ: 1/5): 教材全体で配点合計が0点になっています。"),
          U8(u8"問題(ページ: 4/5): 問題に得点がありません。")}},
    });
}

// The same edits run under different flags, which shows the mode each rule belongs to. A row that
// expects no line matters as much as one that does, since it keeps a rule from spreading to
// another mode.
TEST(RootCheck, P2PAndDatabaseRules) {
    auto root = [](std::function<void(RootRecord&)> change) {
        return [change](CheckMaterial& m) { m.EditRoot(change); };
    };
    // The path is a single blank and still counts as missing, so blanks are not taken for a path.
    // The P2P check reports it twice, as missing and as local, in that order. The user name prefix
    // below differs: there one blank is accepted.
    const auto nextOn = root([](RootRecord& r) { r.NextMaterialEnabled = 1; r.NextMaterial = " "; });
    // Used three times: the P2P and the database check each expect their own wording, the Web
    // check expects nothing.
    const auto repeat = root([](RootRecord& r) { r.RepeatControl = REPEAT_WRONG_ONLY; });
    // ProjectType 2 is the type the row names call 標準. With ScormEnabled off it is refused in a
    // database check and accepted in a P2P check.
    const auto standard = root([](RootRecord& r) { r.ProjectType = 2; r.ScormEnabled = 0; });
    RunCases({
        {"P2P: next material switched on without a path", nextOn, true, false,
         {U8(u8"教材(ページ: 1/1): 次の教材へリンクするが有効なのに HTML 教材の指定がありません。"),
          U8(u8"教材(ページ: 1/1): 次に表示する HTML 教材にローカルパスが指定されています。")}},
        {"P2P: next material on another computer",
         root([](RootRecord& r) { r.NextMaterialEnabled = 1; r.NextMaterial = "\\\\server\\kxa\\next.htm"; }),
         true, false, {}},
        {"Web: next material switched on without a path", nextOn, false, false, {}},
        {"P2P: material id of blanks", root([](RootRecord& r) { r.MaterialId = "  "; }), true, false,
         {U8(u8"教材(ページ: 1/1): 教材 ID がありません。")}},
        {"P2P: control below border score 1", repeat, true, false,
         {U8(u8"教材(ページ: 1/1): P2P 教材に境界点１未満のときの制御は設定できません。")}},
        {"DB: control below border score 1", repeat, false, true,
         {U8(u8"教材(ページ: 1/1): DB 教材に境界点１未満のときの制御は設定できません。")}},
        {"Web: control below border score 1", repeat, false, false, {}},
        {"P2P: user name prefix on and empty",
         root([](RootRecord& r) { r.UseUserNamePrefix = 1; r.UserNamePrefix = ""; }), true, false,
         {U8(u8"教材(ページ: 1/1): '許可するユーザー名の先頭文字列を指定する'が有効なのに先頭文字列の入力がありません。")}},
        {"P2P: user name prefix of one blank (not trimmed)",
         root([](RootRecord& r) { r.UseUserNamePrefix = 1; r.UserNamePrefix = " "; }), true, false, {}},
        {"DB: project type 標準 with the SCORM function off", standard, false, true,
         {U8(u8"教材(ページ: 1/1): DB 教材に SCORM 機能の '標準' は適用できません。")}},
        {"P2P: project type 標準", standard, true, false, {}},
    });
}

TEST(QuestionCheck, ScoresOfTheQuestion) {
    // Two questions; the second (item 4 of 5) is the one tested, the first keeps the total up.
    auto second = [](std::function<void(CheckMaterial&, ItemPosition, ItemPosition)> change) {
        return [change](CheckMaterial& m) {
            AddQuestions(m, 1);
            // After the Root and the first question with its answer, this question lands at
            // position 3 and its answer at 4, hence 4/5 in the expected lines.
            const ItemPosition question = m.AddQuestion();
            const ItemPosition answer = m.AddAnswer(2, ANSWER_COMBOBOX);
            change(m, question, answer);
        };
    };
    // The rows capture this helper by reference. That holds because RunCases finishes inside the
    // test body, while the helper still exists.
    const auto noScore = [](CheckMaterial& m, ItemPosition q) {
        m.EditQuestion(q, [](QuestionRecord& r) { r.Score = 0; });
    };
    // Two settings that are refused only in combination: points per answer without the repeat
    // control gives no line in the row before. REPEAT_ALL is used here and REPEAT_WRONG_ONLY in
    // the Root test.
    const auto perAnswerWithRepeat = [](CheckMaterial& m, ItemPosition q) {
        m.EditQuestion(q, [](QuestionRecord& r) { r.ScoreUnit = 1; });
        m.EditRoot([](RootRecord& r) { r.RepeatControl = REPEAT_ALL; });
    };
    RunCases({
        {"no score", second([&](CheckMaterial& m, ItemPosition q, ItemPosition) { noScore(m, q); }),
         false, false, {U8(u8"問題(ページ: 4/5): 問題に得点がありません。")}},
        {"no score, answer sending",
         second([&](CheckMaterial& m, ItemPosition q, ItemPosition a) {
             // The zero score stays, but the answer is now of the sending kind, so the question is
             // not expected to carry points. With the combo box of the first row the same zero is
             // reported.
             noScore(m, q);
             m.EditAnswer(a, [](AnswerRecord& r) { r.AnswerKind = ANSWER_SUBMIT; });
             m.EditRoot([](RootRecord& r) { r.ScormEnabled = 1; });
         }),
         false, false, {}},
        {"no score, hyperlink scored outside",
         second([&](CheckMaterial& m, ItemPosition q, ItemPosition a) { noScore(m, q); MakeOpenScoreLink(m, a); }),
         false, false, {}},
        {"no score, automatic allocation",
         second([&](CheckMaterial& m, ItemPosition q, ItemPosition) {
             noScore(m, q);
             // Under automatic allocation the question's own zero is not reported. A total of 100
             // for two questions also stays well clear of the smallest total, so no Root line
             // appears.
             m.EditRoot([](RootRecord& r) { r.AutoScore = 1; r.TotalScore = 100; });
         }),
         false, false, {}},
        {"no score, points per answer",
         second([&](CheckMaterial& m, ItemPosition q, ItemPosition) {
             noScore(m, q);
             // A second edit of the same record. It must keep the zero score set just before, or
             // the row would no longer test a question without points.
             m.EditQuestion(q, [](QuestionRecord& r) { r.ScoreUnit = 1; });
         }),
         false, false, {}},
        {"points per answer with control below border score 1",
         second([&](CheckMaterial& m, ItemPosition q, ItemPosition) { perAnswerWithRepeat(m, q); }),
         false, false, {U8(u8"問題(ページ: 4/5): 境界点１未満の制御が有効なとき解答単位の得点割当はできません。")}},
        {"the same with automatic allocation",
         second([&](CheckMaterial& m, ItemPosition q, ItemPosition) {
             perAnswerWithRepeat(m, q);
             // Adds to the Root edit made by perAnswerWithRepeat. RepeatControl must survive it,
             // since the row shows that automatic allocation lifts the refusal of that very
             // combination.
             m.EditRoot([](RootRecord& r) { r.AutoScore = 1; r.TotalScore = 100; });
         }),
         false, false, {}},
        {"no score, database check",
         second([&](CheckMaterial& m, ItemPosition q, ItemPosition) { noScore(m, q); }), false, true, {}},
    });
}

TEST(MediaCheck, FigureFileAndSize) {
    auto image = [](std::function<void(CheckMaterial&, ImageRecord&)> change) {
        return [change](CheckMaterial& m) {
            // Every row starts from a real GIF of 40 by 30 pixels, the size against which the
            // click answer rows are measured. A row may replace the path afterwards.
            const ItemPosition p = m.AddImage(1, m.MakeGif("fig.gif", 40, 30));
            // change gets m as well as the record, because the local file switch lives in m.app
            // and new files come from m.files.
            m.EditImage(p, [&](ImageRecord& r) { change(m, r); });
        };
    };
    const auto missing = [](CheckMaterial& m, ImageRecord& r) { r.Path = m.files.Text() + "gone.gif"; };
    // Returns a function with the signature image expects, so it can be passed on directly or
    // called inside another edit, as in sized(0, 0)(m, r).
    const auto sized = [](int width, int height) {
        return [width, height](CheckMaterial&, ImageRecord& r) {
            r.Size.SizeGiven = 1;
            r.Size.WidthPx = width;
            r.Size.HeightPx = height;
        };
    };
    // For a click answer the given pixels must match the file's own size exactly. Against 40 by
    // 30, both 41 by 30 and 40 by 29 give one line, so a difference in either direction or
    // dimension counts.
    const auto clickSized = [](int width, int height) {
        return [width, height](CheckMaterial&, ImageRecord& r) {
            r.ClickAnswer = 1;
            r.Size.SizeGiven = 1;
            r.Size.WidthPx = width;
            r.Size.HeightPx = height;
            r.Size.WidthPercent = 50;  // the percent fields are never compared
        };
    };
    // Also expected for fig.bin: the file exists, so its path is accepted, but no size can be read
    // from it and the given 40 by 30 cannot be confirmed.
    const std::string resized =
        U8(u8"画像(ページ: 2/2): クリック解答にしている図のサイズを変更しています。[サイズを指定する]を無効にしてください。");
    RunCases({
        {"file present", image([](CheckMaterial&, ImageRecord&) {}), false, false, {}},
        {"file missing", image(missing), false, false, {U8(u8"画像(ページ: 2/2): 画像ファイルのパスが不正です。")}},
        {"file missing, on the learner's computer, local files not checked",
         image([&](CheckMaterial& m, ImageRecord& r) { missing(m, r); r.FileIsLocal = 1; m.app.m_bLocalFileCheck = 0; }),
         false, false, {}},
        {"file missing, on the learner's computer, local files checked",
         image([&](CheckMaterial& m, ImageRecord& r) { missing(m, r); r.FileIsLocal = 1; m.app.m_bLocalFileCheck = 1; }),
         false, false, {U8(u8"画像(ページ: 2/2): 画像ファイルのパスが不正です。")}},
        {"size given, width 0", image(sized(0, 30)), false, false, {U8(u8"画像(ページ: 2/2): 幅がありません。")}},
        {"size given, height 0", image(sized(40, 0)), false, false, {U8(u8"画像(ページ: 2/2): 高さがありません。")}},
        {"size given, both 0, file on the learner's computer and not checked",
         image([&](CheckMaterial& m, ImageRecord& r) { sized(0, 0)(m, r); r.FileIsLocal = 1; m.app.m_bLocalFileCheck = 0; }),
         false, false, {U8(u8"画像(ページ: 2/2): 幅がありません。"), U8(u8"画像(ページ: 2/2): 高さがありません。")}},
        {"size not given, both 0", image([](CheckMaterial&, ImageRecord& r) { r.Size.WidthPx = 0; r.Size.HeightPx = 0; }),
         false, false, {}},
        {"click answer at the file's own size", image(clickSized(40, 30)), false, false, {}},
        {"click answer one pixel wider", image(clickSized(41, 30)), false, false, {resized}},
        {"click answer one pixel lower", image(clickSized(40, 29)), false, false, {resized}},
        {"click answer resized, file missing and not checked",
         image([&](CheckMaterial& m, ImageRecord& r) {
             // A width of 41 would be reported if the file could be compared. Here it is missing,
             // lies on the learner's computer and is not checked, so neither the path nor the size
             // gives a line.
             clickSized(41, 30)(m, r); missing(m, r); r.FileIsLocal = 1; m.app.m_bLocalFileCheck = 0; }),
         false, false, {}},
        {"click answer of a file whose size cannot be told",
         image([&](CheckMaterial& m, ImageRecord& r) { clickSized(40, 30)(m, r); r.Path = m.files.MakeFile("fig.bin", "no picture"); }),
         false, false, {resized}},
    });
}

TEST(MediaCheck, MovieFileAndSize) {
    auto movie = [](std::function<void(CheckMaterial&, AnimationRecord&)> change) {
        return [change](CheckMaterial& m) {
            const ItemPosition p = m.Add(ITEM_ANIMATION, 1);
            // The valid path is set before change runs, so a row can override it. In the reverse
            // order the rows with a missing file would get their path overwritten and test
            // nothing.
            m.EditAnimation(p, [&](AnimationRecord& r) { r.Path = m.files.MakeFile("clip.avi"); change(m, r); });
        };
    };
    // Width and height are judged separately, so two zeros give two lines, width first. An empty
    // path passes when the file is local and local files are not checked.
    RunCases({
        {"file present", movie([](CheckMaterial&, AnimationRecord&) {}), false, false, {}},
        {"file missing", movie([](CheckMaterial& m, AnimationRecord& r) { r.Path = m.files.Text() + "gone.avi"; }),
         false, false, {U8(u8"動画(ページ: 2/2): 動画ファイルのパスが不正です。")}},
        {"file missing, on the learner's computer, not checked",
         movie([](CheckMaterial& m, AnimationRecord& r) { r.Path = ""; r.FileIsLocal = 1; m.app.m_bLocalFileCheck = 0; }),
         false, false, {}},
        {"size given, width and height 0",
         movie([](CheckMaterial&, AnimationRecord& r) { r.Size.SizeGiven = 1; r.Size.WidthPx = 0; r.Size.HeightPx = 0; }),
         false, false, {U8(u8"動画(ページ: 2/2): 幅がありません。"), U8(u8"動画(ページ: 2/2): 高さがありません。")}},
    });
}

TEST(MediaCheck, SoundFileImageAndDisplay) {
    auto sound = [](std::function<void(CheckMaterial&, SoundRecord&)> change) {
        return [change](CheckMaterial& m) {
            const ItemPosition p = m.Add(ITEM_SOUND, 1);
            // As with the movie, the valid sound file comes first and the row's change second, so
            // the rows about the picture or the display raise no line about the sound file.
            m.EditSound(p, [&](SoundRecord& r) { r.Path = m.files.MakeFile("bell.wav"); change(m, r); });
        };
    };
    // Touches only the picture, so badImage is the one line to expect. The row named Internet
    // Explorer sets no browser and so depends on the one CheckMaterial starts with; with
    // BROWSER_NETSCAPE the picture is not reported.
    const auto imageMissing = [](CheckMaterial& m, SoundRecord& r) {
        r.Display = SOUND_DISPLAY_IMAGE;
        r.ImagePath = m.files.Text() + "gone.gif";
    };
    const std::string badImage = U8(u8"音声(ページ: 2/2): 画像ファイル（音声用）のパスが不正です。");
    // Expected only when nothing is shown and AutoPlay is 0. It does not depend on the file: the
    // last row expects the path line and this one together, in that order.
    const std::string silent = U8(u8"音声(ページ: 2/2): 何も表示しないで状態で、自動再生しない設定になっています。");
    RunCases({
        {"file present", sound([](CheckMaterial&, SoundRecord&) {}), false, false, {}},
        {"file missing", sound([](CheckMaterial& m, SoundRecord& r) { r.Path = m.files.Text() + "gone.wav"; }),
         false, false, {U8(u8"音声(ページ: 2/2): 音声ファイルのパスが不正です。")}},
        {"shown as a missing picture, Internet Explorer", sound(imageMissing), false, false, {badImage}},
        {"shown as a missing picture, Netscape",
         sound([&](CheckMaterial& m, SoundRecord& r) { imageMissing(m, r); m.app.m_nTargetBrowser = BROWSER_NETSCAPE; }),
         false, false, {}},
        {"shown as a missing picture, on the learner's computer and not checked",
         sound([&](CheckMaterial& m, SoundRecord& r) { imageMissing(m, r); r.FileIsLocal = 1; m.app.m_bLocalFileCheck = 0; }),
         false, false, {}},
        {"nothing shown, not played at once",
         sound([](CheckMaterial&, SoundRecord& r) { r.Display = SOUND_DISPLAY_NONE; r.AutoPlay = 0; }), false, false, {silent}},
        {"nothing shown, played at once",
         sound([](CheckMaterial&, SoundRecord& r) { r.Display = SOUND_DISPLAY_NONE; r.AutoPlay = 1; }), false, false, {}},
        {"nothing shown, not played, file missing",
         sound([](CheckMaterial&, SoundRecord& r) { r.Path = ""; r.Display = SOUND_DISPLAY_NONE; r.AutoPlay = 0; }),
         false, false, {U8(u8"音声(ページ: 2/2): 音声ファイルのパスが不正です。"), silent}},
    });
}

}  // namespace
}  // namespace kx
