// Document versions 212 to 251: the body of version 252 with a Root record that also lacks the
// repeat control, Comment and Sentence records without the vertical writing values, and Answer
// records that store one comment text per candidate.
#include "docfile/body_io.h"
#include "docfile/record_sections.h"
#include "versions/earlier_answer_body.h"
#include "versions/earlier_generations.h"
#include "versions/earlier_root_body.h"
#include "versions/generation_body.h"

namespace kx {
namespace {

/// The text box height of vertical writing that these versions did not store.
constexpr std::int32_t kVerticalHeightMm = 50;

constexpr EarlierRootLayout kRoot212 = {
    .projectType = false, .rerun = false, .namePrefix = false, .repeatControl = false,
    .answerDisplays = false};

/// Comment and Sentence: text, style and character effect; horizontal writing.
template <ItemKind K>
void ReadTextBody212(BodyReader& io, TextBodyRecord<K>& r) {
    io.Text(r.Text);
    io.Int(r.LineBreakAfter);
    FontStyleSizeLast(io, r.Font);
    io.Int(r.Align);
    io.Int(r.CharEffect);
    io.Missing(r.VerticalWriting, 0);
    io.Missing(r.Vertical, VerticalFormat{.Spacing = 0, .Width = 0, .Height = kVerticalHeightMm});
}

void ReadCommentRecords212(CKXAuthorDoc& doc, Archive& ar, unsigned count) {
    ReadRecordSection<CommentRecord>(doc, ar, count, ReadTextBody212<ITEM_COMMENT>);
}

void ReadSentenceRecords212(CKXAuthorDoc& doc, Archive& ar, unsigned count) {
    ReadRecordSection<SentenceRecord>(doc, ar, count, ReadTextBody212<ITEM_SENTENCE>);
}

void ReadAnswerRecords212(CKXAuthorDoc& doc, Archive& ar, unsigned count) {
    ReadEarlierAnswerRecords(doc, ar, count, EarlierAnswerComments::TextPerCandidate);
}

GenerationLayout MakeLayout212() {
    GenerationLayout layout{.base = Layout253(), .readRoot = &ReadEarlierRootRecordsIn<kRoot212>};
    layout.readers[CONTAINER_SLOT_BY_KIND[ITEM_COMMENT]] = &ReadCommentRecords212;
    layout.readers[CONTAINER_SLOT_BY_KIND[ITEM_SENTENCE]] = &ReadSentenceRecords212;
    layout.readers[CONTAINER_SLOT_BY_KIND[ITEM_ANSWER]] = &ReadAnswerRecords212;
    return layout;
}

}  // namespace

const GenerationLayout& Layout212() {
    static const GenerationLayout layout = MakeLayout212();
    return layout;
}

KX_EARLIER_GENERATION(212, Layout212())

}  // namespace kx
