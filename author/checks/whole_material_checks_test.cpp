// The checks over the whole material: sibling names, file names, answer files, correct marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks/check_test_support.h"
#include "text/cp932.h"

namespace kx {
namespace {

using testing::CheckMaterial;
using testing::U8;
using Lines = std::vector<std::string>;

/// Runs one whole-material check alone on an emptied error list.
Lines RunAlone(CheckMaterial& m, void (CKXAuthorDoc::*check)()) {
    m.app.m_errorReport.clear();
    (m.doc.*check)();
    return m.Lines();
}

TEST(DuplicateNames, SiblingsOfOneNameAndKind) {
    CheckMaterial m;
    m.Add(ITEM_UNIT, 1, "Unit 1");
    m.AddQuestion(2, "Same");
    const ItemPosition second = m.AddQuestion(2, "Same \t");  // trailing blanks do not count
    m.AddQuestion(2, "same");                                  // letter case does
    m.Add(ITEM_UNIT, 1, "Unit 2");
    m.AddQuestion(2, "Same");                                  // under another indent
    EXPECT_EQ(RunAlone(m, &CKXAuthorDoc::CheckDuplicateNames),
              Lines{U8(u8"+問題(ページ: 4/7): 同じ階層に同名のインデントまたは問題があります。")});
    EXPECT_EQ(m.app.m_errorReport[0].Kind, ITEM_QUESTION);
    EXPECT_EQ(m.app.m_errorReport[0].RecordIndex, second->RecordIndex);
}

TEST(DuplicateNames, ThreeOfOneNameGiveTheSecondAndTheThirdOnce) {
    CheckMaterial m;
    for (int i = 0; i < 3; ++i) m.Add(ITEM_UNIT, 1, "Part");
    EXPECT_EQ(RunAlone(m, &CKXAuthorDoc::CheckDuplicateNames),
              (Lines{U8(u8"+インデント(ページ: 3/4): 同じ階層に同名のインデントまたは問題があります。"),
                     U8(u8"+インデント(ページ: 4/4): 同じ階層に同名のインデントまたは問題があります。")}));
}

TEST(DuplicateNames, NoLineForOtherKindsEmptyNamesOrOtherLevels) {
    CheckMaterial m;
    m.Add(ITEM_UNIT, 1, "Name");
    m.AddQuestion(2, "Name");  // a level deeper: not a sibling of the indent
    m.AddQuestion(1, "Name");  // an indent and a question may share a name
    m.AddQuestion(1, " ");
    m.AddQuestion(1, "");      // names of blanks are not compared
    m.Add(ITEM_COMMENT, 1, "Name");
    m.Add(ITEM_COMMENT, 1, "Name");  // only indents and questions are compared
    EXPECT_TRUE(RunAlone(m, &CKXAuthorDoc::CheckDuplicateNames).empty());
}

TEST(SameFileNames, OneNameFromTwoFolders) {
    CheckMaterial m;
    m.AddQuestion();
    m.AddImage(2, "/data/A/pic.gif");
    const ItemPosition second = m.AddImage(2, "/data/B/PIC.gif");
    m.AddImage(2, "/data/A/pic.gif");  // the same file again: compared with the first, no line
    m.AddImage(2, "/data/C/other.gif");
    const Lines lines = RunAlone(m, &CKXAuthorDoc::CheckSameFileNames);
    // The third image is the first's file from another folder than the second's, so it is
    // reported against the second.
    EXPECT_EQ(lines, (Lines{U8(u8"+図(ページ: 4/6): ファイル名が同じでパスが異なるファイルがあります。(ファイル: PIC.gif)"),
                            U8(u8"+図(ページ: 5/6): ファイル名が同じでパスが異なるファイルがあります。(ファイル: pic.gif)")}));
    EXPECT_EQ(m.app.m_errorReport[0].Kind, ITEM_IMAGE);
    EXPECT_EQ(m.app.m_errorReport[0].RecordIndex, second->RecordIndex);
}

TEST(SameFileNames, ThreeFoldersGiveTheThirdTwice) {
    CheckMaterial m;
    m.Add(ITEM_ANIMATION, 1);
    m.EditAnimation(m.At(1), [](AnimationRecord& r) { r.Path = "/a/clip.avi"; });
    m.AddImage(1, "/b/clip.avi");
    m.AddImage(1, "/c/clip.avi");
    EXPECT_EQ(RunAlone(m, &CKXAuthorDoc::CheckSameFileNames),
              (Lines{U8(u8"+図(ページ: 3/4): ファイル名が同じでパスが異なるファイルがあります。(ファイル: clip.avi)"),
                     U8(u8"+図(ページ: 4/4): ファイル名が同じでパスが異なるファイルがあります。(ファイル: clip.avi)"),
                     U8(u8"+図(ページ: 4/4): ファイル名が同じでパスが異なるファイルがあります。(ファイル: clip.avi)")}));
}

TEST(SameFileNames, WhichFilesTakePart) {
    CheckMaterial m;
    m.EditRoot([](RootRecord& r) {
        r.BackgroundImageEnabled = 1;
        r.BackgroundImage = "/back/pic.gif";
    });
    const ItemPosition local = m.AddImage(1, "/local/pic.gif");
    m.EditImage(local, [](ImageRecord& r) { r.FileIsLocal = 1; });  // stays on the learner's side
    const ItemPosition sound = m.Add(ITEM_SOUND, 1);
    m.EditSound(sound, [](SoundRecord& r) {
        r.Path = "/sound/bell.wav";
        r.Display = SOUND_DISPLAY_IMAGE;
        r.ImagePath = "/sound/pic.gif";
    });
    m.app.m_nTargetBrowser = BROWSER_NETSCAPE;  // the sound's picture counts whatever the browser
    const ItemPosition hidden = m.Add(ITEM_SOUND, 1);
    m.EditSound(hidden, [](SoundRecord& r) {
        r.Path = "/other/bell.wav";
        r.FileIsLocal = 1;  // neither its file nor its picture counts
        r.Display = SOUND_DISPLAY_IMAGE;
        r.ImagePath = "/other/pic.gif";
    });
    EXPECT_EQ(RunAlone(m, &CKXAuthorDoc::CheckSameFileNames),
              Lines{U8(u8"+音声(ページ: 3/4): ファイル名が同じでパスが異なるファイルがあります。(ファイル: pic.gif)")});

    // Without its switch the background image does not count either.
    m.EditRoot([](RootRecord& r) { r.BackgroundImageEnabled = 0; });
    EXPECT_TRUE(RunAlone(m, &CKXAuthorDoc::CheckSameFileNames).empty());
}

TEST(SameFileNames, LongLineIsCutOnACharacterBoundary) {
    CheckMaterial m;
    std::string name;
    for (int i = 0; i < 120; ++i) name += Cp932Literal(u8"長");
    name += ".gif";
    m.AddImage(1, "/a/" + name);
    m.AddImage(1, "/b/" + name);
    RunAlone(m, &CKXAuthorDoc::CheckSameFileNames);
    ASSERT_EQ(m.app.m_errorReport.size(), 1u);
    const std::string& text = m.app.m_errorReport[0].Text.str();
    EXPECT_LE(text.size(), 255u);
    EXPECT_GE(text.size(), 254u);
    EXPECT_FALSE(Utf8FromCp932(text).lossy);  // no half character at the end
    const std::string full = Cp932Literal(u8"+図(ページ: 3/3): ファイル名が同じでパスが異なるファイルがあります。(ファイル: ") + name + ")";
    EXPECT_EQ(full.substr(0, text.size()), text);
}

TEST(LinkAnswerFiles, EqualOutputFilesWithoutRegardToCase) {
    CheckMaterial m;
    m.AddQuestion();
    const char* files[] = {"out\\answer.txt", "OUT\\Answer.TXT", "out\\answer.txt", "out/answer.txt"};
    for (const char* file : files) {
        const ItemPosition a = m.AddAnswer(2, ANSWER_HYPERLINK);
        m.EditAnswer(a, [&](AnswerRecord& r) { r.LinkOutputFile = file; });
    }
    const ItemPosition combo = m.AddAnswer(2, ANSWER_COMBOBOX);  // other forms have no output file
    m.EditAnswer(combo, [](AnswerRecord& r) { r.LinkOutputFile = "out\\answer.txt"; });
    EXPECT_EQ(RunAlone(m, &CKXAuthorDoc::CheckLinkAnswerFiles),
              (Lines{U8(u8"+解答(ページ: 4/7): ハイパーリンク形式の問題で同じ解答ファイルがあります。(解答ファイル: OUT\\Answer.TXT)"),
                     U8(u8"+解答(ページ: 5/7): ハイパーリンク形式の問題で同じ解答ファイルがあります。(解答ファイル: out\\answer.txt)"),
                     U8(u8"+解答(ページ: 5/7): ハイパーリンク形式の問題で同じ解答ファイルがあります。(解答ファイル: out\\answer.txt)")}));
}

TEST(LinkAnswerFiles, TwoEmptyOutputFilesAreTheSame) {
    CheckMaterial m;
    m.AddQuestion();
    m.AddAnswer(2, ANSWER_HYPERLINK);
    m.AddAnswer(2, ANSWER_HYPERLINK);
    EXPECT_EQ(RunAlone(m, &CKXAuthorDoc::CheckLinkAnswerFiles),
              Lines{U8(u8"+解答(ページ: 4/4): ハイパーリンク形式の問題で同じ解答ファイルがあります。(解答ファイル: )")});
}

TEST(CorrectAnswerCount, NineHundredMarksAtMost) {
    CheckMaterial m;
    m.AddQuestion();
    for (int i = 0; i < 90; ++i) {
        const ItemPosition a = m.AddAnswer(2, ANSWER_CHOICE);
        m.EditAnswer(a, [](AnswerRecord& r) { r.Correct.fill(1); });  // every slot counts
    }
    EXPECT_TRUE(RunAlone(m, &CKXAuthorDoc::CheckCorrectAnswerCount).empty());

    m.AddAnswer(2, ANSWER_CHOICE);  // its one correct mark makes 901
    EXPECT_EQ(RunAlone(m, &CKXAuthorDoc::CheckCorrectAnswerCount),
              Lines{U8(u8"*教材(ページ: 1/93): 教材全体で正解の数が多過ぎます。（最大900個）")});
    EXPECT_EQ(m.app.m_errorReport[0].Kind, ITEM_ROOT);
    EXPECT_EQ(m.app.m_errorReport[0].RecordIndex, 0);
}

}  // namespace
}  // namespace kx
