// The record body of the material's settings (Root) in a version 310 file, and in the older
// version 253, which lacks the browser, the project type, the rerun to name prefix values and
// the four answer displays. The title style is stored with FontSize after Color, and Reserved,
// MaterialId and CreationTime come before AllowRerun to UserNamePrefix, unlike the record in
// memory.
#include <cstddef>
#include <new>

#include "docfile/body_io.h"
#include "docfile/root_body_fields.h"
#include "document/kx_author_doc.h"

namespace kx {
namespace {

/// Reading version 253, the values it lacks get the browser Internet Explorer, the first project
/// type, no rerun, auto completion on and no user name prefix; the four answer displays are
/// left to the caller.
template <class Io>
void RootBody(Io& io, RootRecord& r, BodyLayout layout) {
    const bool current = layout == BodyLayout::V310;
    if (current) {
        io.Int(r.TargetBrowser);
    } else {
        io.Missing(r.TargetBrowser, BROWSER_IE);
    }
    io.Int(r.LineBreakAfter);
    FontStyleSizeLast(io, r.Font);
    io.Int(r.Align);
    RootScoringAndPageFields(io, r);
    if (current) {
        io.Int(r.ProjectType);
    } else {
        io.Missing(r.ProjectType, 0);
    }
    io.Int(r.NextMaterialEnabled);
    io.PathNeverCopied(r.NextMaterial);
    io.Int(r.Reserved);
    io.Text(r.MaterialId);
    io.Int(r.CreationTime);
    if (current) {
        io.Int(r.AllowRerun);
        io.Int(r.DisableAutoComplete);
        io.Int(r.UseUserNamePrefix);
        io.Text(r.UserNamePrefix);
    } else {
        io.Missing(r.AllowRerun, 0);
        io.Missing(r.DisableAutoComplete, 0);
        io.Missing(r.UseUserNamePrefix, 0);
        io.Missing(r.UserNamePrefix, "");
    }
    io.Int(r.RepeatControl);
    if (current) {
        io.Int(r.SaveAnswerDetails);
        io.Int(r.ShowRightWrong);
        io.Int(r.AllCheckBoxes);
        io.Int(r.ClickAreaRectangles);
    }
}

/// Root records 0 to count - 1 of the store, in layout.
void WriteRootSection(CKXAuthorDoc& doc, Archive& ar, int count, bool bForDB, BodyLayout layout) {
    BodyWriter io(doc, ar, bForDB);
    std::deque<RootRecord>& store = doc.m_records.Of<RootRecord>();
    for (int p = 0; p < count; ++p) {
        if (static_cast<std::size_t>(p) < store.size()) {
            RootBody(io, store[static_cast<std::size_t>(p)], layout);
        } else {
            RootRecord zero{};  // no record there: the zero record keeps the section whole
            RootBody(io, zero, layout);
        }
    }
}

/// count Root bodies in layout, appended unless bDrop.
void ReadRootSection(CKXAuthorDoc& doc, Archive& ar, unsigned count, bool bDrop, BodyLayout layout) {
    BodyReader io(ar);
    for (unsigned i = 0; i < count; ++i) {
        RootRecord record{};
        RootBody(io, record, layout);
        if (!bDrop && doc.AppendRootRecord(std::move(record)) != 0) throw std::bad_alloc();
    }
}

}  // namespace

void CKXAuthorDoc::WriteRootRecords310(Archive& ar, const ItemNodeList& /*list*/, int count,
                                       bool bForDB) {
    WriteRootSection(*this, ar, count, bForDB, BodyLayout::V310);
}

void CKXAuthorDoc::ReadRootRecords310(Archive& ar, unsigned count, bool bDrop) {
    ReadRootSection(*this, ar, count, bDrop, BodyLayout::V310);
}

void CKXAuthorDoc::WriteRootRecords253(Archive& ar, const ItemNodeList& /*list*/, int count,
                                       bool bForDB) {
    WriteRootSection(*this, ar, count, bForDB, BodyLayout::V253);
}

void CKXAuthorDoc::ReadRootRecords253(Archive& ar, unsigned count, bool bDrop) {
    ReadRootSection(*this, ar, count, bDrop, BodyLayout::V253);
}

}  // namespace kx
