// The record bodies of the text items in a version 310 file: Unit, Question, Comment, Sentence,
// Hint, Line, Horizon, Html and Link; the Link body also in the version 253 layout, the others
// being the same there. None of them holds a path that is converted.
#include "docfile/body_io.h"
#include "docfile/container_layout.h"
#include "docfile/record_sections.h"
#include "document/kx_author_doc.h"

namespace kx {
namespace {

template <class Io>
void UnitBody(Io& io, UnitRecord& r) {
    io.Int(r.LineBreakAfter);
    FontStyleSizeLast(io, r.Font);
    io.Int(r.Align);
}

template <class Io>
void QuestionBody(Io& io, QuestionRecord& r) {
    io.Int(r.LineBreakAfter);
    FontStyleSizeLast(io, r.Font);
    io.Int(r.Align);
    io.Int(r.Score);
    io.Double(r.Factor);
    io.Int(r.ScoreUnit);
}

/// Comment and Sentence share one layout.
template <class Io, ItemKind K>
void TextBody(Io& io, TextBodyRecord<K>& r) {
    io.Text(r.Text);
    io.Int(r.LineBreakAfter);
    FontStyleSizeLast(io, r.Font);
    io.Int(r.Align);
    io.Int(r.CharEffect);
    io.Int(r.VerticalWriting);
    io.Int(r.Vertical.Spacing);
    io.Int(r.Vertical.Width);
    io.Int(r.Vertical.Height);
}

template <class Io>
void CommentBody(Io& io, CommentRecord& r) {
    TextBody(io, r);
}

template <class Io>
void SentenceBody(Io& io, SentenceRecord& r) {
    TextBody(io, r);
}

template <class Io>
void HintBody(Io& io, HintRecord& r) {
    io.Text(r.Text);
    io.Int(r.LineBreakAfter);
    FontStyleSizeLast(io, r.Font);
}

template <class Io>
void LineBody(Io& io, LineRecord& r) {
    io.Int(r.Count);
}

template <class Io>
void HorizonBody(Io& io, HorizonRecord& r) {
    io.Int(r.Count);
}

/// The path of an Html item is kept as the user gave it: never converted.
template <class Io>
void HtmlBody(Io& io, HtmlRecord& r) {
    io.Text(r.Path);
    io.Text(r.Text);
    io.Int(r.LineBreakAfter);
    io.Int(r.Align);
    FontStyleInMemoryOrder(io, r.Font);
}

/// Version 253 lacks NewWindow: its Links read as opening in a new window, as new ones do.
template <BodyLayout Layout>
struct LinkBody {
    template <class Io>
    void operator()(Io& io, LinkRecord& r) const {
        io.Text(r.Text);
        io.Text(r.Url);
        io.Int(r.LineBreakAfter);
        io.Int(r.Align);
        FontStyleInMemoryOrder(io, r.Font);
        if (Layout == BodyLayout::V310) {
            io.Int(r.NewWindow);
        } else {
            io.Missing(r.NewWindow, 1);
        }
    }
};

}  // namespace

KX_RECORD_SECTIONS_310(Unit)
KX_RECORD_SECTIONS_310(Question)
KX_RECORD_SECTIONS_310(Comment)
KX_RECORD_SECTIONS_310(Sentence)
KX_RECORD_SECTIONS_310(Hint)
KX_RECORD_SECTIONS_310(Line)
KX_RECORD_SECTIONS_310(Horizon)
KX_RECORD_SECTIONS_310(Html)

void WriteLinkRecordsAt310(CKXAuthorDoc& doc, Archive& ar, std::span<const std::int32_t> positions,
                           bool bForDB) {
    WriteRecordSection<LinkRecord>(doc, ar, positions, bForDB, LinkBody<BodyLayout::V310>{});
}
void WriteLinkRecordsAt253(CKXAuthorDoc& doc, Archive& ar, std::span<const std::int32_t> positions,
                           bool bForDB) {
    WriteRecordSection<LinkRecord>(doc, ar, positions, bForDB, LinkBody<BodyLayout::V253>{});
}
void CKXAuthorDoc::WriteLinkRecords310(Archive& ar, const ItemNodeList& list, bool bForDB) {
    WriteLinkRecordsAt310(*this, ar, RecordPositionsOfKind(list, ITEM_LINK), bForDB);
}
void CKXAuthorDoc::ReadLinkRecords310(Archive& ar, unsigned count) {
    ReadRecordSection<LinkRecord>(*this, ar, count, LinkBody<BodyLayout::V310>{});
}
void CKXAuthorDoc::WriteLinkRecords253(Archive& ar, const ItemNodeList& list, bool bForDB) {
    WriteLinkRecordsAt253(*this, ar, RecordPositionsOfKind(list, ITEM_LINK), bForDB);
}
void CKXAuthorDoc::ReadLinkRecords253(Archive& ar, unsigned count) {
    ReadRecordSection<LinkRecord>(*this, ar, count, LinkBody<BodyLayout::V253>{});
}

}  // namespace kx
