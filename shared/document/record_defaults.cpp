/*
 * Builds the records that newly made items start with. CurrentNewRecordStyle takes a snapshot of
 * the application's formatting settings, turning command ids into table positions and switches
 * into 0 or 1. The MakeNew functions then copy from that style what their record takes and set
 * fixed defaults for the rest; answers, hints, lines and horizons are made without it. Nothing is
 * kept between calls: each record is returned by value, so a later change of the settings does not
 * reach a record already made.
 */
#include "document/record_defaults.h"

#include <algorithm>
#include <iterator>

#include "constants/find_index.h"

namespace kx {
namespace {

// Gives the position of command in its table, the form in which the records hold such a choice.
// The array's length is deduced from its type, so it cannot disagree with the table. Whatever
// FindIndexInt answers is passed on unchanged, also for a command the table does not hold.
template <std::size_t N>
std::int32_t PositionOf(const std::int32_t (&commands)[N], std::int32_t command) {
    return FindIndexInt(commands, static_cast<int>(N), command);
}

// Reduces a switch to exactly 0 or 1: both 5 and -1 become 1.
std::int32_t Flag(std::int32_t value) { return value != 0 ? 1 : 0; }

/// Not given, 0 x 0 pixels, percent as given, keep aspect, pixel unit.
MediaSize NewMediaSize(std::int32_t percent) {
    return MediaSize{.SizeGiven = 0,
                     .WidthPx = 0,
                     .HeightPx = 0,
                     .WidthPercent = percent,
                     .HeightPercent = percent,
                     .KeepAspect = 1,
                     .SizeUnit = 0};
}

// Fills the fields that comment and sentence records have in common, so a default changed here
// changes for both. R must have members of these names.
template <class R>
R MakeNewTextBody(const NewRecordStyle& style) {
    R record{};
    record.LineBreakAfter = style.LineBreakAfter;
    record.Font = style.Font;
    record.Align = style.Align;
    record.CharEffect = style.CharEffect;
    record.VerticalWriting = 0;
    // Height is preset to 50 even though VerticalWriting starts at 0.
    record.Vertical = VerticalFormat{.Spacing = 0, .Width = 0, .Height = 50};
    return record;
}

}  // namespace

NewRecordStyle CurrentNewRecordStyle(const CKXAuthorApp& app) {
    NewRecordStyle style;
    style.LineBreakAfter = Flag(app.m_bLineBreak);
    style.Font.Heading = PositionOf(HEADING_COMMANDS, app.m_nHeadingCmd);
    style.Font.FontSize = PositionOf(FONT_SIZE_COMMANDS, app.m_nFontSizeCmd);
    style.Font.Bold = Flag(app.m_bBold);
    style.Font.Italic = Flag(app.m_bItalic);
    style.Font.Underline = Flag(app.m_bUnderline);
    style.Font.ColorSpecified = Flag(app.m_bColorSpecified);
    // Copied whatever ColorSpecified says, so a colour can be held while that flag is 0.
    style.Font.Color = app.m_crColor;
    style.Align = PositionOf(ALIGN_COMMANDS, app.m_nAlignCmd);
    style.CharEffect = PositionOf(CHAR_EFFECT_COMMANDS, app.m_nCharEffectCmd);
    style.ImageEffect = PositionOf(IMAGE_EFFECT_COMMANDS, app.m_nImageEffectCmd);
    return style;
}

RootRecord MakeNewRootRecord(const CKXAuthorApp& app, const NewRecordStyle& style,
                             std::uint32_t windowColor) {
    RootRecord record{};
    record.TargetBrowser = app.m_nDefaultBrowser;
    record.LineBreakAfter = style.LineBreakAfter;
    record.Font = style.Font;
    // Unlike the font and line break, the alignment is not taken from style.
    record.Align = 0;
    // All three bands start alike, so the status differs by band only after one of them is
    // changed.
    record.StatusAboveBorder1 = LESSON_PASSED;
    record.StatusBetweenBorders = LESSON_PASSED;
    record.StatusBelowBorder2 = LESSON_PASSED;
    record.BackgroundColor = windowColor;
    record.ShowResults = 1;
    record.ScormEnabled = 1;
    // These four settings are read straight from the application and stored without passing
    // through Flag.
    record.SaveAnswerDetails = app.m_bAnswerDetailsSave;
    record.ShowRightWrong = app.m_bSeigoDisp;
    record.AllCheckBoxes = app.m_bAllCheckBox;
    record.ClickAreaRectangles = app.m_bClickAnswerRect;
    return record;
}

UnitRecord MakeNewUnitRecord(const NewRecordStyle& style) {
    return UnitRecord{
        .LineBreakAfter = style.LineBreakAfter, .Font = style.Font, .Align = style.Align};
}

// initialPoint goes into Score as given; keeping it in range is the caller's part.
QuestionRecord MakeNewQuestionRecord(const NewRecordStyle& style, std::int32_t initialPoint) {
    return QuestionRecord{.LineBreakAfter = style.LineBreakAfter,
                          .Font = style.Font,
                          .Align = style.Align,
                          .Score = initialPoint,
                          .Factor = 1.0,
                          .ScoreUnit = 0};
}

CommentRecord MakeNewCommentRecord(const NewRecordStyle& style) {
    return MakeNewTextBody<CommentRecord>(style);
}

SentenceRecord MakeNewSentenceRecord(const NewRecordStyle& style) {
    return MakeNewTextBody<SentenceRecord>(style);
}

AnswerRecord MakeNewAnswerRecord(std::int32_t candidateCount, bool lineBreak) {
    AnswerRecord record{};
    record.AnswerKind = ANSWER_COMBOBOX;
    // Holds the count between 1 and ANSWER_CANDIDATE_SLOTS: 0 or -3 becomes 1, and a larger count
    // becomes the number of slots.
    record.CandidateCount = std::clamp(candidateCount, 1, ANSWER_CANDIDATE_SLOTS);
    record.MaxChars = 30;
    record.GroupCount = 2;
    record.Columns = 30;
    record.Rows = 5;
    record.MatchExact = 1;
    // Sets every slot, not just the first CandidateCount, so a count raised later finds 1.0 there
    // too.
    record.Factor.fill(1.0);
    record.MatchAllCombos = 1;
    record.OrderAnswerCount = 1;
    record.LinkOutputKind = LINK_OUTPUT_ANSWER;
    record.CommentsFromFirstAnswer = 1;
    record.LineBreakAfter = lineBreak ? 1 : 0;
    return record;
}

ImageRecord MakeNewImageRecord(const NewRecordStyle& style) {
    ImageRecord record{};
    record.Align = style.Align;
    record.ImageEffect = style.ImageEffect;
    record.Size = NewMediaSize(100);
    record.LineBreakAfter = style.LineBreakAfter;
    return record;
}

AnimationRecord MakeNewAnimationRecord(const NewRecordStyle& style) {
    AnimationRecord record{};
    record.Align = style.Align;
    record.ImageEffect = style.ImageEffect;
    record.Size = NewMediaSize(100);
    record.PlayForever = 1;
    record.LineBreakAfter = style.LineBreakAfter;
    return record;
}

SoundRecord MakeNewSoundRecord(const NewRecordStyle& style) {
    SoundRecord record{};
    record.Align = style.Align;
    record.PlayCount = 1;
    record.AutoPlay = 1;
    record.Display = SOUND_DISPLAY_PANEL;
    record.ImageSize = NewMediaSize(100);
    record.LineBreakAfter = style.LineBreakAfter;
    return record;
}

// Takes no style: a hint starts with a line break and an empty font record whatever the current
// settings are.
HintRecord MakeNewHintRecord() { return HintRecord{.Text = {}, .LineBreakAfter = 1, .Font = {}}; }

LineRecord MakeNewLineRecord() { return LineRecord{.Count = 1}; }

HorizonRecord MakeNewHorizonRecord() { return HorizonRecord{.Count = 1}; }

HtmlRecord MakeNewHtmlRecord(const NewRecordStyle& style) {
    HtmlRecord record{};
    record.LineBreakAfter = style.LineBreakAfter;
    record.Align = style.Align;
    record.Font = style.Font;
    return record;
}

LinkRecord MakeNewLinkRecord(const NewRecordStyle& style) {
    LinkRecord record{};
    record.Url = LINK_URL_PRESET;
    record.LineBreakAfter = style.LineBreakAfter;
    record.Align = style.Align;
    record.Font = style.Font;
    record.NewWindow = 1;
    return record;
}

ControlRecord MakeNewControlRecord(const NewRecordStyle& style) {
    ControlRecord record{};
    // Starts at 0 percent, where images, animations and the sound's picture start at 100.
    record.Size = NewMediaSize(0);
    record.LineBreakAfter = style.LineBreakAfter;
    record.Align = style.Align;
    return record;
}

// The line break is the only part of style used here.
KxaFileRecord MakeNewKxaFileRecord(const NewRecordStyle& style) {
    KxaFileRecord record{};
    record.LineBreakAfter = style.LineBreakAfter;
    return record;
}

}  // namespace kx
