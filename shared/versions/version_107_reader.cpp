// Document versions 107 to 199, read in one operation: item kinds by their old codes, no Html,
// Link and Control sections, records without most of their formatting, and three material
// strings.
#include <algorithm>
#include <array>
#include <new>

#include "docfile/body_io.h"
#include "docfile/record_sections.h"
#include "document/record_defaults.h"
#include "versions/earlier_answer_body.h"
#include "versions/earlier_generations.h"
#include "versions/earlier_root_body.h"
#include "versions/generation_body.h"
#include "versions/oldest_record_parts.h"

namespace kx {
namespace {

/// An old code that names no kind of item.
constexpr std::int32_t kNoKind = -1;

struct OldItemCode {
    std::int32_t code;
    std::int32_t kind;  ///< ItemKind, or kNoKind
};

/// The item kinds of the old codes 0 to 18 that these versions store in the item list.
constexpr std::array<OldItemCode, 19> ITEM_KIND_BY_OLD_CODE = {{
    {0, ITEM_ROOT},      {1, ITEM_UNIT},       {2, ITEM_QUESTION}, {3, kNoKind},
    {4, kNoKind},        {5, kNoKind},         {6, ITEM_COMMENT},  {7, ITEM_SENTENCE},
    {8, ITEM_ANSWER},    {9, ITEM_IMAGE},      {10, ITEM_ANIMATION}, {11, ITEM_HINT},
    {12, ITEM_LINE},     {13, ITEM_HORIZON},   {14, ITEM_SOUND},   {15, ITEM_HTML},
    {16, ITEM_LINK},     {17, ITEM_CONTROL},   {18, ITEM_KXAFILE},
}};

/// The answer buttons of these versions: sending alone.
constexpr std::size_t kMaterialStrings107 = 3;
/// The text box height of vertical writing, which these versions did not store.
constexpr std::int32_t kVerticalHeightMm = 50;
/// The answer layout of these versions: two groups, 30 columns and 5 rows.
constexpr std::int32_t kAnswerGroups = 2;
constexpr std::int32_t kAnswerColumns = 30;
constexpr std::int32_t kAnswerRows = 5;

/// The entries of version 310 with old codes for the kinds. An entry of a code that names no
/// kind (3 to 5) has no record anywhere in the file and is left out; a code outside the table
/// is refused as damaged, as is a material entry anywhere but first, at the top.
void ReadItemList107(CKXAuthorDoc& doc, Archive& ar, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t code = ar.ReadInt32();
        ItemNode node;
        node.Level = ar.ReadInt32();
        (void)ar.ReadInt32();  // the running index: the counters below give the same number
        node.Expanded = ar.ReadInt32();
        node.NamedByUser = ar.ReadInt32();
        node.Name = ar.ReadString();

        const auto* old = std::find_if(ITEM_KIND_BY_OLD_CODE.begin(), ITEM_KIND_BY_OLD_CODE.end(),
                                       [code](const OldItemCode& c) { return c.code == code; });
        if (old == ITEM_KIND_BY_OLD_CODE.end()) RefuseDamagedBody(ar, "unknown item kind");
        if (old->kind == kNoKind) continue;
        const bool first = doc.m_items.empty();
        if (first != (old->kind == ITEM_ROOT) || (first && node.Level != 0)) {
            RefuseDamagedBody(ar, "misplaced material entry");
        }
        node.Kind = old->kind;
        node.RecordIndex = doc.m_nNextRecordIndex[node.Kind]++;
        node.DbQuestionId = -1;
        node.QuestionChanged = 0;
        if (doc.AppendItemNode(node, false) != 0) throw std::bad_alloc();
    }
    if (doc.m_items.empty()) RefuseDamagedBody(ar, "no material entry");
}

/// The title without its font size and alignment, and nothing after the SCORM switch.
constexpr EarlierRootLayout kRoot107 = {
    .projectType = false, .rerun = false, .namePrefix = false, .repeatControl = false,
    .answerDisplays = false, .titleSizeAndAlign = false, .nextMaterial = false,
    .creationTime = false};

/// The line break, and the style without its font size; left aligned.
template <class R>
void StyleBody107(BodyReader& io, R& r) {
    io.Int(r.LineBreakAfter);
    FontStyleWithoutSize(io, r.Font);
    io.Missing(r.Align, 0);
}

void UnitBody107(BodyReader& io, UnitRecord& r) { StyleBody107(io, r); }

/// The points as stored, counted once.
void QuestionBody107(BodyReader& io, QuestionRecord& r) {
    StyleBody107(io, r);
    io.Int(r.Score);
    io.Missing(r.Factor, 1.0);
    io.Missing(r.ScoreUnit, 0);
}

/// Comment and Sentence: the text and its style; no character effect, horizontal writing.
template <ItemKind K>
void TextBody107(BodyReader& io, TextBodyRecord<K>& r) {
    io.Text(r.Text);
    StyleBody107(io, r);
    io.Missing(r.CharEffect, 0);
    io.Missing(r.VerticalWriting, 0);
    io.Missing(r.Vertical, VerticalFormat{.Spacing = 0, .Width = 0, .Height = kVerticalHeightMm});
}

void HintBody107(BodyReader& io, HintRecord& r) {
    io.Text(r.Text);
    io.Int(r.LineBreakAfter);
    FontStyleWithoutSize(io, r.Font);
}

/// The form, the correct marks, one text per candidate, the hyperlink answer and one comment
/// text per candidate. Everything else is what a new answer has: no points, factors of 1, the
/// second and third candidate texts, the matching combinations and the orders unset.
void AnswerBody107(BodyReader& io, AnswerRecord& r) {
    io.Int(r.AnswerKind);
    io.Int(r.CandidateCount);
    io.Int(r.MaxChars);
    io.Missing(r.GroupCount, kAnswerGroups);
    io.Missing(r.Columns, kAnswerColumns);
    io.Missing(r.Rows, kAnswerRows);
    io.Missing(r.MatchExact, 1);
    io.Int(r.MatchContainsAll);
    io.Int(r.MatchIgnoreCase);
    for (std::int32_t& correct : r.Correct) io.Int(correct);
    for (double& factor : r.Factor) io.Missing(factor, 1.0);
    for (int i = 0; i < ANSWER_CANDIDATE_SLOTS; ++i) io.Text(r.CandidateText[i][0]);
    io.Missing(r.MatchAllCombos, 1);
    io.Missing(r.OrderAnswerCount, 1);
    io.Text(r.LinkName);
    io.Text(r.LinkUrl);
    io.Text(r.LinkOutputFile);
    io.Int(r.LinkOutputKind);
    io.Missing(r.CommentsEnabled, 0);
    ReadCommentTextPerCandidate(io, r);
    io.Int(r.LineBreakAfter);
}

/// Image and Animation: the file and its size in pixels; left aligned, no effect.
template <class R>
void PictureBody107(BodyReader& io, R& r) {
    io.Path(r.Path);
    io.Int(r.FileIsLocal);
    io.Missing(r.Align, 0);
    io.Missing(r.ImageEffect, 0);
    MediaSizeInPixels(io, r.Size);
}

void ImageBody107(BodyReader& io, ImageRecord& r) {
    PictureBody107(io, r);
    io.Int(r.ClickAnswer);
    io.Int(r.LineBreakAfter);
}

void AnimationBody107(BodyReader& io, AnimationRecord& r) {
    PictureBody107(io, r);
    io.Int(r.PlayForever);
    io.Int(r.PlayCount);
    io.Missing(r.ShowControlPanel, 0);
    io.Int(r.LineBreakAfter);
}

void SoundBody107(BodyReader& io, SoundRecord& r) {
    io.Path(r.Path);
    io.Int(r.FileIsLocal);
    io.Missing(r.Align, 0);
    io.Int(r.PlayForever);
    io.Int(r.PlayCount);
    io.Int(r.AutoPlay);
    io.Int(r.Display);
    io.Path(r.ImagePath);
    MediaSizeInPixels(io, r.ImageSize);
    io.Int(r.LineBreakAfter);
}

template <class R, void (*Body)(BodyReader&, R&)>
void ReadRecords107(CKXAuthorDoc& doc, Archive& ar, unsigned count) {
    ReadRecordSection<R>(doc, ar, count, Body);
}

/// The kinds that have no section in these files: each node of theirs gets the record a new
/// item of its kind has (in the plain style), so that every node has a record.
template <class R, R (*Make)(const NewRecordStyle&)>
void AppendNewRecords(CKXAuthorDoc& doc, Archive& /*ar*/, unsigned count) {
    auto& store = doc.m_records.Of<R>();
    for (unsigned i = 0; i < count; ++i) store.push_back(Make(NewRecordStyle{}));
}

GenerationLayout MakeLayout107() {
    GenerationLayout layout = Layout212();
    layout.readRoot = &ReadEarlierRootRecordsIn<kRoot107>;
    auto set = [&layout](ItemKind kind, GenerationLayout::ReadSectionFn reader) {
        layout.readers[CONTAINER_SLOT_BY_KIND[kind]] = reader;
    };
    set(ITEM_UNIT, &ReadRecords107<UnitRecord, UnitBody107>);
    set(ITEM_QUESTION, &ReadRecords107<QuestionRecord, QuestionBody107>);
    set(ITEM_COMMENT, &ReadRecords107<CommentRecord, TextBody107<ITEM_COMMENT>>);
    set(ITEM_SENTENCE, &ReadRecords107<SentenceRecord, TextBody107<ITEM_SENTENCE>>);
    set(ITEM_ANSWER, &ReadRecords107<AnswerRecord, AnswerBody107>);
    set(ITEM_IMAGE, &ReadRecords107<ImageRecord, ImageBody107>);
    set(ITEM_ANIMATION, &ReadRecords107<AnimationRecord, AnimationBody107>);
    set(ITEM_SOUND, &ReadRecords107<SoundRecord, SoundBody107>);
    set(ITEM_HINT, &ReadRecords107<HintRecord, HintBody107>);
    set(ITEM_HTML, &AppendNewRecords<HtmlRecord, MakeNewHtmlRecord>);
    set(ITEM_LINK, &AppendNewRecords<LinkRecord, MakeNewLinkRecord>);
    set(ITEM_CONTROL, &AppendNewRecords<ControlRecord, MakeNewControlRecord>);
    layout.readItemList = &ReadItemList107;
    layout.storedSectionEnd = CONTAINER_SLOT_BY_KIND[ITEM_HTML];
    layout.storedMaterialStrings = kMaterialStrings107;
    return layout;
}

}  // namespace

void LoadVersion107(CKXAuthorDoc& doc, Archive& ar) {
    static const GenerationLayout layout = MakeLayout107();
    ReadGenerationBody(doc, layout, ar, false, false, -1);
}

}  // namespace kx
