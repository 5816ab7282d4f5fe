/*
 * Checks the records that new items start with and the document's builders that append them. The
 * first tests turn a format state into a style with CurrentNewRecordStyle, some after changing the
 * application's fields, and compare what the MakeNew functions build from it. The last two go
 * through the document, where a builder called with a null node uses defaults, two of them read
 * from the profile, and one called with a source node copies that node's record. Tests that change
 * settings do so on a TestDocument of their own.
 */
#include "document/record_defaults.h"

#include <gtest/gtest.h>

#include "document/test_document.h"

namespace kx {
namespace {

using testing::TestDocument;

const FontStyle kPlainFont{};

// The expected Align of 1 is a position in the alignment table, so it differs from the 0 that an
// untouched NewRecordStyle holds; a style that was never converted would fail here.
TEST(RecordDefaults, TheStartUpFormatStateGivesLeftAlignedPlainTextWithALineBreak) {
    TestDocument t;
    const NewRecordStyle style = CurrentNewRecordStyle(t.app);
    EXPECT_EQ(MakeNewUnitRecord(style),
              (UnitRecord{.LineBreakAfter = 1, .Font = kPlainFont, .Align = 1}));

    const CommentRecord comment = MakeNewCommentRecord(style);
    EXPECT_EQ(comment.Text, "");
    EXPECT_EQ(comment.LineBreakAfter, 1);
    EXPECT_EQ(comment.Font, kPlainFont);
    EXPECT_EQ(comment.Align, 1);
    EXPECT_EQ(comment.CharEffect, 0);
    EXPECT_EQ(comment.VerticalWriting, 0);
    EXPECT_EQ(comment.Vertical, (VerticalFormat{.Spacing = 0, .Width = 0, .Height = 50}));
    EXPECT_EQ(MakeNewSentenceRecord(style).Vertical.Height, 50);

    // An image starts with no size given, yet both percentages already stand at 100. A control,
    // checked further down, starts with both at 0.
    const ImageRecord image = MakeNewImageRecord(style);
    EXPECT_EQ(image.ImageEffect, 0);
    EXPECT_EQ(image.Size, (MediaSize{.SizeGiven = 0, .WidthPx = 0, .HeightPx = 0, .WidthPercent = 100,
                                     .HeightPercent = 100, .KeepAspect = 1, .SizeUnit = 0}));
}

TEST(RecordDefaults, FormatStateChangesReachEveryKindButTheHint) {
    TestDocument t;
    // The field takes a command id and the style returns its position, so entry 2 of the table
    // must come back as Heading 2.
    t.app.m_nHeadingCmd = HEADING_COMMANDS[2];
    t.app.m_bBold = 7;  // any nonzero value is on
    t.app.m_bLineBreak = 0;
    t.app.m_nAlignCmd = 12345;  // not an alignment command
    t.app.m_crColor = 0x0000FF;
    const NewRecordStyle style = CurrentNewRecordStyle(t.app);

    const QuestionRecord question = MakeNewQuestionRecord(style, 0);
    EXPECT_EQ(question.Font.Heading, 2);
    EXPECT_EQ(question.Font.Bold, 1);
    EXPECT_EQ(question.Font.Color, 0x0000FF);
    // 12345 is in no alignment entry, so the result is -1 and not the start-up position 1.
    EXPECT_EQ(question.Align, -1);
    EXPECT_EQ(question.LineBreakAfter, 0);

    struct Case {
        const char* what;
        std::int32_t lineBreak;
    };
    // The record types differ, so only the line-break value of each goes into the array. The flag
    // was set to 0 because the start-up state gives 1, which shows up a builder that ignores the
    // style.
    const Case cases[] = {
        {"unit", MakeNewUnitRecord(style).LineBreakAfter},
        {"comment", MakeNewCommentRecord(style).LineBreakAfter},
        {"sentence", MakeNewSentenceRecord(style).LineBreakAfter},
        {"html", MakeNewHtmlRecord(style).LineBreakAfter},
        {"link", MakeNewLinkRecord(style).LineBreakAfter},
        {"kxa file", MakeNewKxaFileRecord(style).LineBreakAfter},
        {"image", MakeNewImageRecord(style).LineBreakAfter},
        {"sound", MakeNewSoundRecord(style).LineBreakAfter},
        {"control", MakeNewControlRecord(style).LineBreakAfter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.lineBreak, 0);
    }
    // The hint keeps line break 1 and the plain font although the format state now says no break,
    // bold and heading 2.
    EXPECT_EQ(MakeNewHintRecord(), (HintRecord{.Text = "", .LineBreakAfter = 1, .Font = kPlainFont}));
}

TEST(RecordDefaults, SimpleKindsAndMedia) {
    // The temporary document lives only to the end of this statement, which is enough because the
    // style is returned by value.
    const NewRecordStyle style = CurrentNewRecordStyle(TestDocument().app);
    EXPECT_EQ(MakeNewLineRecord().Count, 1);
    EXPECT_EQ(MakeNewHorizonRecord().Count, 1);

    const LinkRecord link = MakeNewLinkRecord(style);
    EXPECT_EQ(link.Text, "");
    EXPECT_EQ(link.Url, "http://www.");
    EXPECT_EQ(link.NewWindow, 1);

    const SoundRecord sound = MakeNewSoundRecord(style);  // plays once, by itself, with a panel
    EXPECT_EQ(sound.PlayForever, 0);
    EXPECT_EQ(sound.PlayCount, 1);
    EXPECT_EQ(sound.AutoPlay, 1);
    EXPECT_EQ(sound.Display, SOUND_DISPLAY_PANEL);
    EXPECT_EQ(sound.ImageSize.WidthPercent, 100);

    const AnimationRecord movie = MakeNewAnimationRecord(style);  // repeats, no panel
    EXPECT_EQ(movie.PlayForever, 1);
    EXPECT_EQ(movie.ShowControlPanel, 0);

    const ControlRecord control = MakeNewControlRecord(style);
    EXPECT_EQ(control.Created, 0);
    EXPECT_EQ(control.ClassId, ControlClassId{});
    EXPECT_EQ(control.Size, (MediaSize{.SizeGiven = 0, .WidthPx = 0, .HeightPx = 0, .WidthPercent = 0,
                                       .HeightPercent = 0, .KeepAspect = 1, .SizeUnit = 0}));
    EXPECT_EQ(control.Align, 1);
}

TEST(RecordDefaults, AnAnswerStartsAsAComboBoxWithItsCandidateCountInRange) {
    // Fields not assigned below keep what AnswerRecord{} gives them and take part in the
    // comparison as well.
    AnswerRecord expected{};
    expected.AnswerKind = ANSWER_COMBOBOX;
    expected.CandidateCount = 3;
    expected.MaxChars = 30;
    expected.GroupCount = 2;
    expected.Columns = 30;
    expected.Rows = 5;
    expected.MatchExact = 1;
    expected.Factor.fill(1.0);
    expected.MatchAllCombos = 1;
    expected.OrderAnswerCount = 1;
    expected.CommentsFromFirstAnswer = 1;
    expected.LineBreakAfter = 1;
    EXPECT_EQ(MakeNewAnswerRecord(3, true), expected);
    EXPECT_EQ(MakeNewAnswerRecord(3, false).LineBreakAfter, 0);

    struct Case {
        std::int32_t stored;
        std::int32_t used;
    };
    // Both ends of the range and values beyond them: 0 and -4 are raised to 1, 11 is lowered to
    // 10, while 1 and 10 pass unchanged.
    for (const Case c : {Case{0, 1}, Case{-4, 1}, Case{1, 1}, Case{10, 10}, Case{11, 10}}) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(MakeNewAnswerRecord(c.stored, true).CandidateCount, c.used);
    }
}

TEST(RecordDefaults, ANewRootRecordTakesTheApplicationsSettings) {
    TestDocument t;
    t.app.m_nDefaultBrowser = BROWSER_NETSCAPE;
    t.app.m_bSeigoDisp = 1;
    t.app.m_bClickAnswerRect = 1;
    const RootRecord root = MakeNewRootRecord(t.app, CurrentNewRecordStyle(t.app), 0x00C0C0C0);
    EXPECT_EQ(root.TargetBrowser, BROWSER_NETSCAPE);
    EXPECT_EQ(root.LineBreakAfter, 1);
    // The style passed in carries the start-up Align of 1, but the Root record stays at 0: it does
    // not take its alignment from the style.
    EXPECT_EQ(root.Align, 0);
    EXPECT_EQ(root.BackgroundColor, 0x00C0C0C0u);
    EXPECT_EQ(root.ShowResults, 1);
    EXPECT_EQ(root.ScormEnabled, 1);
    EXPECT_EQ(root.SaveAnswerDetails, 0);
    EXPECT_EQ(root.ShowRightWrong, 1);
    EXPECT_EQ(root.AllCheckBoxes, 0);
    EXPECT_EQ(root.ClickAreaRectangles, 1);
    // An empty id and a zero time are what AppendRootRecord treats as not given. A default that
    // filled either one would be stored as it is.
    EXPECT_EQ(root.MaterialId, "");
    EXPECT_EQ(root.CreationTime, 0);
    EXPECT_EQ(root.StatusBelowBorder2, LESSON_PASSED);
}

// ---- The document's builders --------------------------------------------------------------

TEST(NewRecordBuilders, TheTableHasABuilderForEveryKindButTheRoot) {
    TestDocument t;
    // A caller that goes through this table has to leave out ITEM_ROOT, whose entry is null.
    EXPECT_EQ(t.doc.m_pfnNewRecord[ITEM_ROOT], nullptr);
    // All builders run on the same document, one call for each kind. An entry that pointed to
    // another kind's builder would leave this kind's count at 0.
    for (int kind = ITEM_UNIT; kind < ITEM_KIND_COUNT; ++kind) {
        SCOPED_TRACE(kind);
        ASSERT_NE(t.doc.m_pfnNewRecord[kind], nullptr);
        EXPECT_EQ((t.doc.*t.doc.m_pfnNewRecord[kind])(nullptr), 0);
        EXPECT_EQ(t.doc.m_records.CountOfKind(kind), 1u);  // exactly one record, of its own kind
    }
}

TEST(NewRecordBuilders, DefaultsComeFromTheProfileAndCopiesFromTheSource) {
    TestDocument t;
    t.profile.WriteInt("Default Item", "Initial Point", 5);
    // A stored 0 is not the same as a missing entry: it is read as 0 and raised to 1, where a
    // missing entry gives 3.
    t.profile.WriteInt("Default Item", "Initial Count", 0);
    t.doc.NewQuestionRecord(nullptr);
    t.doc.NewAnswerRecord(nullptr);
    QuestionRecord question;
    t.doc.GetQuestionRecord(0, question);
    EXPECT_EQ(question.Score, 5);
    EXPECT_EQ(question.Factor, 1.0);
    AnswerRecord answer;
    t.doc.GetAnswerRecord(0, answer);
    EXPECT_EQ(answer.CandidateCount, 1);

    TestDocument fresh;  // nothing in the profile: 0 and 3, written back
    fresh.doc.NewQuestionRecord(nullptr);
    fresh.doc.NewAnswerRecord(nullptr);
    fresh.doc.GetQuestionRecord(0, question);
    fresh.doc.GetAnswerRecord(0, answer);
    EXPECT_EQ(question.Score, 0);
    EXPECT_EQ(answer.CandidateCount, 3);
    // The fallback of -1 tells a value that was really written back from one that is still
    // missing.
    EXPECT_EQ(fresh.profile.GetInt("Default Item", "Initial Count", -1), 3);
    EXPECT_EQ(fresh.profile.GetInt("Default Item", "Initial Point", -1), 0);

    LinkRecord link = MakeNewLinkRecord(CurrentNewRecordStyle(t.app));
    // The default is 1, so a 0 in the new record can only come from the source.
    link.NewWindow = 0;
    t.doc.AppendLinkRecord(link);
    const ItemNode source{.Kind = ITEM_LINK, .RecordIndex = 0};
    // The returned 0 is not the index of the new record, since the copy lands at index 1, behind
    // its source.
    EXPECT_EQ(t.doc.NewLinkRecord(&source), 0);
    LinkRecord copy;
    t.doc.GetLinkRecord(1, copy);
    EXPECT_EQ(copy, link);
}

}  // namespace
}  // namespace kx
