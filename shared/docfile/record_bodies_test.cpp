// The record bodies byte by byte: each is compared with the layout written out by hand here,
// field by field, so that a field out of place or missing shows as a byte difference.
#include <gtest/gtest.h>

#include <string>

#include "archive/archive.h"
#include "docfile/docfile_test_support.h"
#include "document/kx_author_doc.h"

namespace kx {
namespace {

using testing::AddWithRecord;
using testing::FileBytes;
using testing::TestDocument;

using WriteSectionFn = void (CKXAuthorDoc::*)(Archive&, const ItemNodeList&, bool);

/// The section body that write produces for one node holding record.
template <class R>
std::string BodyOf(const R& record, WriteSectionFn write) {
    // A fresh document with a single node, so the bytes returned are one record's body, with no
    // other record before or after it.
    TestDocument t;
    AddWithRecord(t, 1, "", record);
    Archive ar = Archive::ToMemory();
    (t.doc.*write)(ar, t.doc.m_items, false);
    return ar.MemoryBytes();
}

// The root needs a helper of its own: its writer takes one number more than the others and so does
// not fit WriteSectionFn.
std::string RootBodyOf(const RootRecord& record) {
    TestDocument t;
    AddWithRecord(t, 0, "", record);
    Archive ar = Archive::ToMemory();
    t.doc.WriteRootRecords310(ar, t.doc.m_items, 1, false);
    return ar.MemoryBytes();
}

/// A style whose seven fields all differ, so a swap of any two shows.
FontStyle DistinctFont() {
    return {.Heading = 2, .FontSize = 3, .Bold = 4, .Italic = 5, .Underline = 6,
            .ColorSpecified = 7, .Color = 0xFF};
}

// The file's order for most text items, with the size moved behind the colour: DistinctFont comes
// out as 2, 4, 5, 6, 7, 255, 3. The builder is returned so that the caller can chain the fields
// that follow.
FileBytes& FontSizeLast(FileBytes& b, const FontStyle& f) {
    return b.I(f.Heading).I(f.Bold).I(f.Italic).I(f.Underline).I(f.ColorSpecified).I(f.Color).I(f.FontSize);
}

// The order in which FontStyle declares its fields: DistinctFont comes out as 2, 3, 4, 5, 6, 7,
// 255.
FileBytes& FontInMemoryOrder(FileBytes& b, const FontStyle& f) {
    return b.I(f.Heading).I(f.FontSize).I(f.Bold).I(f.Italic).I(f.Underline).I(f.ColorSpecified).I(f.Color);
}

// Seven numbers, 28 bytes, the same block in each of the media and control bodies.
FileBytes& Size(FileBytes& b, const MediaSize& s) {
    return b.I(s.SizeGiven).I(s.WidthPx).I(s.HeightPx).I(s.WidthPercent).I(s.HeightPercent)
        .I(s.KeepAspect).I(s.SizeUnit);
}

TEST(RecordBodies, TextItemBodiesPutFontSizeAfterColorButHtmlAndLinkInMemoryOrder) {
    const FontStyle font = DistinctFont();
    const std::string text = Cp932Literal(u8"本文");
    struct Case {
        const char* what;
        std::string actual;
        FileBytes expected;
    };
    // The builders are changed in place and copied into the cases further down, so they must be
    // filled before that table is built.
    FileBytes unit, question, comment, sentence, hint, emptyHint, line, horizon, html, link;
    // A Unit as the format says it: 1, 2, 1, 0, 0, 1, 255, 3, 2 (FontSize 3 after the colour).
    unit.I(1).I(2).I(1).I(0).I(0).I(1).I(255).I(3).I(2);
    // The line break comes before the font; alignment, score, factor and score unit follow it.
    FontSizeLast(question.I(1), font).I(2).I(7).D(1.5).I(1);
    // Comment and sentence share one layout: the text, the line break, the font, then alignment,
    // character effect, the vertical switch and its three measures.
    FontSizeLast(comment.S(text).I(1), font).I(2).I(8).I(1).I(9).I(10).I(11);
    FontSizeLast(sentence.S(text).I(1), font).I(2).I(8).I(1).I(9).I(10).I(11);
    FontSizeLast(hint.S(text).I(1), font);
    // An empty text still takes its length byte, so this body is 1 + 4 + 28 = 33 bytes.
    FontSizeLast(emptyHint.S("").I(0), FontStyle{});
    line.I(4);
    horizon.I(5);
    // In html and link the alignment stands before the font, while in the unit, question, comment
    // and sentence it comes after.
    FontInMemoryOrder(html.S("frag\\a.htm").S("<p>x</p>").I(1).I(2), font);
    FontInMemoryOrder(link.S(text).S("http://example.com/").I(1).I(2), font).I(0);

    // The values behind the unit bytes above: 1 for the line break, 2, 1, 0, 0, 1, 255 and 3 from
    // this font with its size last, then 2 for the alignment.
    const FontStyle unitFont{.Heading = 2, .FontSize = 3, .Bold = 1, .Italic = 0, .Underline = 0,
                             .ColorSpecified = 1, .Color = 255};
    // The item kind is part of the record's type, so the sentence below needs a record of its own
    // although its values are the same.
    const TextBodyRecord<ITEM_COMMENT> commentRecord{
        .Text = text, .LineBreakAfter = 1, .Font = font, .Align = 2, .CharEffect = 8,
        .VerticalWriting = 1, .Vertical = {.Spacing = 9, .Width = 10, .Height = 11}};
    const TextBodyRecord<ITEM_SENTENCE> sentenceRecord{
        .Text = text, .LineBreakAfter = 1, .Font = font, .Align = 2, .CharEffect = 8,
        .VerticalWriting = 1, .Vertical = {.Spacing = 9, .Width = 10, .Height = 11}};
    // The size checks after the loop pick cases 0, 1 and 5 by position; a case put in before them
    // moves those numbers.
    const Case cases[] = {
        {"unit", BodyOf(UnitRecord{.LineBreakAfter = 1, .Font = unitFont, .Align = 2},
                        &CKXAuthorDoc::WriteUnitRecords310), unit},
        {"question",
         BodyOf(QuestionRecord{.LineBreakAfter = 1, .Font = font, .Align = 2, .Score = 7,
                               .Factor = 1.5, .ScoreUnit = 1},
                &CKXAuthorDoc::WriteQuestionRecords310), question},
        {"comment", BodyOf(commentRecord, &CKXAuthorDoc::WriteCommentRecords310), comment},
        {"sentence", BodyOf(sentenceRecord, &CKXAuthorDoc::WriteSentenceRecords310), sentence},
        {"hint", BodyOf(HintRecord{.Text = text, .LineBreakAfter = 1, .Font = font},
                        &CKXAuthorDoc::WriteHintRecords310), hint},
        {"hint without text", BodyOf(HintRecord{}, &CKXAuthorDoc::WriteHintRecords310), emptyHint},
        {"line", BodyOf(LineRecord{.Count = 4}, &CKXAuthorDoc::WriteLineRecords310), line},
        {"horizon", BodyOf(HorizonRecord{.Count = 5}, &CKXAuthorDoc::WriteHorizonRecords310), horizon},
        {"html",
         BodyOf(HtmlRecord{.Path = "frag\\a.htm", .Text = "<p>x</p>", .LineBreakAfter = 1,
                           .Align = 2, .Font = font},
                &CKXAuthorDoc::WriteHtmlRecords310), html},
        {"link opening in the same window",
         BodyOf(LinkRecord{.Text = PathField(text), .Url = "http://example.com/", .LineBreakAfter = 1,
                           .Align = 2, .Font = font, .NewWindow = 0},
                &CKXAuthorDoc::WriteLinkRecords310), link},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HexDump(c.actual), HexDump(c.expected.str()));
    }
    // Nine numbers make 36 bytes. A question has ten numbers, the eight-byte factor and one more
    // number: 40 + 8 + 4 = 52.
    EXPECT_EQ(cases[0].actual.size(), 36u);
    EXPECT_EQ(cases[1].actual.size(), 52u);
    EXPECT_EQ(cases[5].actual.size(), 33u);
    // The factor of a question: the double 1.5 at offset 40.
    EXPECT_EQ(HexDump(cases[1].actual.substr(40, 8)), "00 00 00 00 00 00 F8 3F");
}

/// The Answer body as the format lists it, item by item.
FileBytes ExpectedAnswerBody(const AnswerRecord& r) {
    // Every slot of the arrays is written whether it is used or not; the counts stored beside them
    // do not shorten the body. Dropping unused slots here would shift each field behind them.
    FileBytes b;
    b.I(r.AnswerKind).I(r.CandidateCount).I(r.MaxChars).I(r.GroupCount).I(r.Columns).I(r.Rows);
    b.I(r.MatchExact).I(r.MatchContainsAll).I(r.MatchIgnoreCase);
    for (int v : r.Correct) b.I(v);
    for (int v : r.Points) b.I(v);
    for (double v : r.Factor) b.D(v);
    // The group is the outer loop although the array is indexed by candidate first: the file holds
    // the ten texts of group 0, then those of group 1, then those of group 2.
    for (int g = 0; g < 3; ++g) {
        for (int i = 0; i < 10; ++i) b.S(r.CandidateText[i][g]);
    }
    b.I(r.MatchComboCount);
    for (const auto& combo : r.MatchCombos) b.S(combo);
    b.I(r.MatchAllCombos).I(r.OrderAnswerCount);
    for (const auto& order : r.OrderPositions) {
        for (int p : order) b.I(p);
    }
    b.S(r.OrderConnective).I(r.OrderVertical).S(r.LinkName).S(r.LinkUrl).S(r.LinkOutputFile);
    b.I(r.LinkOutputKind).I(r.CommentsEnabled);
    // Ten comments with sixteen elements each. The fields of one element stand together, kind,
    // text, image, link name and link address, and are not stored array by array.
    for (int i = 0; i < 10; ++i) {
        b.S(r.CommentHtml[i]).I(r.CommentElementCount[i]);
        for (int e = 0; e < 16; ++e) {
            b.I(r.CommentElementKinds[i][e]).S(r.CommentTexts[i][e]).S(r.CommentImages[i][e]);
            b.S(r.CommentLinkNames[i][e]).S(r.CommentLinkUrls[i][e]);
        }
    }
    return b.I(r.CommentsFromFirstAnswer).I(r.LineBreakAfter);
}

TEST(RecordBodies, AnswerBodyPutsPointsBeforeFactorsAndCandidateTextsGroupByGroup) {
    const AnswerRecord filled = testing::FilledAnswerRecord(3);
    EXPECT_EQ(HexDump(BodyOf(filled, &CKXAuthorDoc::WriteAnswerRecords310)),
              HexDump(ExpectedAnswerBody(filled).str()));

    // A second check by fixed offsets, which does not lean on ExpectedAnswerBody: a wrong order
    // there and in the writer alike would show here.
    AnswerRecord answer{};
    answer.Points[0] = 5;
    answer.Factor[0] = 1.5;
    // Group 0 stays empty, so each of its ten texts takes one byte and the start of group 1 can be
    // worked out.
    for (int i = 0; i < 10; ++i) answer.CandidateText[i][1] = "g1c" + std::to_string(i);
    const std::string body = BodyOf(answer, &CKXAuthorDoc::WriteAnswerRecords310);
    // Nine leading numbers and ten of Correct come first, so the points start at 19 * 4 = 76.
    EXPECT_EQ(HexDump(body.substr(19 * 4, 4)), "05 00 00 00");  // item 20
    // Ten points later, at 29 * 4 = 116, the factors start; 1.5 as a little-endian double ends in
    // F8 3F.
    EXPECT_EQ(HexDump(body.substr(29 * 4, 8)), "00 00 00 00 00 00 F8 3F");  // item 30
    // Items 40 to 49 are the empty texts of group 0, then group 1 follows candidate by candidate.
    const std::size_t group1 = 29 * 4 + 10 * 8 + 10;
    // The offset is 116 + 80 + 10 = 206: the numbers, the ten factors and ten empty texts. Each
    // text here takes five bytes, its length 4 and four letters. Stored candidate by candidate,
    // g1c0 and g1c1 would not be neighbours.
    EXPECT_EQ(body.substr(group1, 5), std::string("\x04g1c0", 5));
    EXPECT_EQ(body.substr(group1 + 5, 5), std::string("\x04g1c1", 5));
}

// The record comes from the document's own way of adding an answer, not from BodyOf, so the size
// also holds the defaults to account. Unused slots count: ten comments with empty texts alone come
// to 10 * (5 + 16 * 8) = 1330 bytes.
TEST(RecordBodies, DefaultAnswerBodyTakes2002Bytes) {
    TestDocument t;
    t.Add(ITEM_ANSWER, 2);  // a new answer with the defaults
    Archive ar = Archive::ToMemory();
    t.doc.WriteAnswerRecords310(ar, t.doc.m_items, false);
    EXPECT_EQ(ar.MemoryBytes().size(), 2002u);
}

TEST(RecordBodies, RootBodyStoresReservedIdAndTimeBeforeTheRerunFields) {
    const RootRecord r = testing::FilledRootRecord(4);
    FileBytes b;
    b.I(r.TargetBrowser).I(r.LineBreakAfter);
    // The font helper returns the builder, so the alignment lands right behind the font size.
    FontSizeLast(b, r.Font).I(r.Align);
    b.I(r.BorderScore1).I(r.BorderScore2).I(r.UseBorderScore2);
    b.I(r.StatusAboveBorder1).I(r.StatusBetweenBorders).I(r.StatusBelowBorder2);
    b.I(r.TimeLimitEnabled).I(r.TimeLimitMinutes).I(r.TimeLimitSeconds);
    // The cast only suits the builder's signed parameter; the four bytes stay the same.
    b.I(r.BackgroundColorEnabled).I(static_cast<std::int32_t>(r.BackgroundColor));
    b.I(r.BackgroundImageEnabled).S(r.BackgroundImage);
    b.I(r.PageEffectEnabled).I(r.PageEffectSeconds).I(r.PageEffectPattern);
    b.I(r.ShowResults).I(r.AutoScore).I(r.TotalScore).I(r.ScormEnabled).I(r.ProjectType);
    b.I(r.NextMaterialEnabled).S(r.NextMaterial);
    b.I(r.Reserved).S(r.MaterialId).I(r.CreationTime);
    b.I(r.AllowRerun).I(r.DisableAutoComplete).I(r.UseUserNamePrefix).S(r.UserNamePrefix);
    b.I(r.RepeatControl).I(r.SaveAnswerDetails).I(r.ShowRightWrong).I(r.AllCheckBoxes);
    b.I(r.ClickAreaRectangles);
    EXPECT_EQ(HexDump(RootBodyOf(r)), HexDump(b.str()));

    // A new material: 41 numbers, three empty strings and the five digits of its id.
    EXPECT_EQ(RootBodyOf(testing::NewMaterialRootRecord()).size(), 173u);
}

TEST(RecordBodies, MediaBodiesStoreEveryFieldInMemoryOrder) {
    // The size block uses 1 to 7 and the other fields 11 to 17, so a field that strays into or out
    // of the block shows by its value.
    const MediaSize size{.SizeGiven = 1, .WidthPx = 2, .HeightPx = 3, .WidthPercent = 4,
                         .HeightPercent = 5, .KeepAspect = 6, .SizeUnit = 7};
    FileBytes image, animation, sound;
    // Read from the inside out: the inner chain is what stands before the size block, the outer
    // one what stands after it. The paths are empty and add one zero byte each, so the result does
    // not hang on where a file lies.
    Size(image.S("").I(11).I(12).I(13), size).I(14).I(15);
    Size(animation.S("").I(11).I(12).I(13), size).I(14).I(15).I(16).I(17);
    Size(sound.S("").I(11).I(12).I(13).I(14).I(15).I(16).S(""), size).I(17);
    EXPECT_EQ(HexDump(BodyOf(ImageRecord{.Path = {}, .FileIsLocal = 11, .Align = 12, .ImageEffect = 13,
                                         .Size = size, .ClickAnswer = 14, .LineBreakAfter = 15},
                             &CKXAuthorDoc::WriteImageRecords310)),
              HexDump(image.str()));
    EXPECT_EQ(HexDump(BodyOf(AnimationRecord{.Path = {}, .FileIsLocal = 11, .Align = 12, .ImageEffect = 13,
                                             .Size = size, .PlayForever = 14, .PlayCount = 15,
                                             .ShowControlPanel = 16, .LineBreakAfter = 17},
                             &CKXAuthorDoc::WriteAnimationRecords310)),
              HexDump(animation.str()));
    EXPECT_EQ(HexDump(BodyOf(SoundRecord{.Path = {}, .FileIsLocal = 11, .Align = 12, .PlayForever = 13,
                                         .PlayCount = 14, .AutoPlay = 15, .Display = 16,
                                         .ImagePath = {}, .ImageSize = size, .LineBreakAfter = 17},
                             &CKXAuthorDoc::WriteSoundRecords310)),
              HexDump(sound.str()));
    // One byte per path and four per number: the image has 1 path and 12 numbers, the animation 1
    // and 14, the sound 2 and 14.
    EXPECT_EQ(image.size(), 49u);
    EXPECT_EQ(animation.size(), 57u);
    EXPECT_EQ(sound.size(), 58u);
}

TEST(RecordBodies, ControlBodyHoldsTheClassIdInGuidOrderAndAll128Slots) {
    ControlRecord empty{};
    empty.Created = 1;
    // The first three fields have unlike bytes, so that a wrong byte order in one of them shows.
    empty.ClassId = {.Data1 = 0x84926CA0, .Data2 = 0x2941, .Data3 = 0x101C,
                     .Data4 = {0x81, 0x6F, 0x0E, 0x60, 0x13, 0x11, 0x4B, 0x7F}};
    empty.Align = 9;
    const std::string body = BodyOf(empty, &CKXAuthorDoc::WriteControlRecords310);
    // 20 bytes up to the end of the class id, 8 for the natural size, 28 for the size block, 128 *
    // 6 for the empty slots and 12 for the last three numbers. The test must stop here on a short
    // body, because substr throws when its start lies beyond the end.
    ASSERT_EQ(body.size(), 836u);
    // The id follows the four bytes of Created. Its first three fields are little-endian, so
    // 0x84926CA0 gives A0 6C 92 84; the last eight bytes keep their order.
    EXPECT_EQ(HexDump(body.substr(4, 16)), "A0 6C 92 84 41 29 1C 10 81 6F 0E 60 13 11 4B 7F");
    // The alignment is the last number, at 836 - 4 = 832.
    EXPECT_EQ(HexDump(body.substr(832, 4)), "09 00 00 00");

    const ControlRecord filled = testing::FilledControlRecord(5);
    FileBytes b;
    b.I(filled.Created).I(static_cast<std::int32_t>(filled.ClassId.Data1));
    b.W(filled.ClassId.Data2).W(filled.ClassId.Data3);
    for (std::uint8_t byte : filled.ClassId.Data4) b.B(byte);
    Size(b.I(filled.NaturalWidth).I(filled.NaturalHeight), filled.Size);
    // Name, value and file flag stand together slot by slot; they are not three arrays one after
    // another.
    for (int k = 0; k < CONTROL_PARAM_COUNT; ++k) {
        b.S(filled.ParamNames[k]).S(filled.ParamValues[k]).I(filled.ParamIsFile[k]);
    }
    b.I(filled.FileIsLocal).I(filled.LineBreakAfter).I(filled.Align);
    EXPECT_EQ(HexDump(BodyOf(filled, &CKXAuthorDoc::WriteControlRecords310)), HexDump(b.str()));
}

// This shows only that reading undoes writing. Where one template serves both ways, as in the
// media bodies, a misplaced field would pass here, and only the layouts written by hand above
// catch it.
TEST(RecordBodies, ReadersMirrorTheWritersForEveryKind) {
    // Every body of a filled material read back gives the record written.
    TestDocument written;
    testing::MakeEveryKindMaterial(written);
    TestDocument read;
    ASSERT_TRUE(testing::LoadFromBytes(read.doc, testing::SaveToBytes(written.doc)).Ok());
    testing::ExpectSameContent(written.doc, read.doc);
}

}  // namespace
}  // namespace kx
