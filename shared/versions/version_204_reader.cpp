// Document version 204, read in one operation: the body of versions 205 to 209 with Answer
// records that store the first order alone, and Control records whose parameter values are
// kept as stored even when flagged as files.
#include "docfile/body_io.h"
#include "docfile/record_sections.h"
#include "versions/earlier_answer_body.h"
#include "versions/earlier_generations.h"
#include "versions/generation_body.h"
#include "versions/oldest_record_parts.h"

namespace kx {
namespace {

void ReadAnswerRecords204(CKXAuthorDoc& doc, Archive& ar, unsigned count) {
    ReadEarlierAnswerRecords(doc, ar, count, EarlierAnswerComments::TextPerCandidate,
                             EarlierAnswerOrders::FirstOnly);
}

/// The fields of version 310; no parameter value is resolved against the file's folder.
void ControlBodyAsStored(BodyReader& io, ControlRecord& r) {
    io.Int(r.Created);
    io.Int(r.ClassId.Data1);
    io.Word(r.ClassId.Data2);
    io.Word(r.ClassId.Data3);
    for (std::uint8_t& byte : r.ClassId.Data4) io.Byte(byte);
    io.Int(r.NaturalWidth);
    io.Int(r.NaturalHeight);
    MediaSizeBody(io, r.Size);
    for (int k = 0; k < CONTROL_PARAM_COUNT; ++k) {
        io.Text(r.ParamNames[k]);
        io.Text(r.ParamValues[k]);
        io.Int(r.ParamIsFile[k]);
    }
    io.Int(r.FileIsLocal);
    io.Int(r.LineBreakAfter);
    io.Int(r.Align);
}

void ReadControlRecordsAsStored(CKXAuthorDoc& doc, Archive& ar, unsigned count) {
    ReadRecordSection<ControlRecord>(doc, ar, count, ControlBodyAsStored);
}

GenerationLayout MakeLayout204() {
    GenerationLayout layout = Layout205();
    layout.readers[CONTAINER_SLOT_BY_KIND[ITEM_ANSWER]] = &ReadAnswerRecords204;
    layout.readers[CONTAINER_SLOT_BY_KIND[ITEM_CONTROL]] = &ReadControlRecordsAsStored;
    return layout;
}

}  // namespace

const GenerationLayout& Layout204() {
    static const GenerationLayout layout = MakeLayout204();
    return layout;
}

void LoadVersion204(CKXAuthorDoc& doc, Archive& ar) {
    ReadGenerationBody(doc, Layout204(), ar, false, false, -1);
}

}  // namespace kx
