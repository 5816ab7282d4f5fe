// The record body of the material's settings (Root) in a version 310 file. The title style is
// stored with FontSize after Color, and Reserved, MaterialId and CreationTime come before
// AllowRerun to UserNamePrefix, unlike the record in memory.
#include <cstddef>
#include <new>

#include "docfile/body_io.h"
#include "document/kx_author_doc.h"

namespace kx {
namespace {

template <class Io>
void RootBody(Io& io, RootRecord& r) {
    io.Int(r.TargetBrowser);
    io.Int(r.LineBreakAfter);
    FontStyleSizeLast(io, r.Font);
    io.Int(r.Align);
    io.Int(r.BorderScore1);
    io.Int(r.BorderScore2);
    io.Int(r.UseBorderScore2);
    io.Int(r.StatusAboveBorder1);
    io.Int(r.StatusBetweenBorders);
    io.Int(r.StatusBelowBorder2);
    io.Int(r.TimeLimitEnabled);
    io.Int(r.TimeLimitMinutes);
    io.Int(r.TimeLimitSeconds);
    io.Int(r.BackgroundColorEnabled);
    io.Int(r.BackgroundColor);
    io.Int(r.BackgroundImageEnabled);
    io.Path(r.BackgroundImage);
    io.Int(r.PageEffectEnabled);
    io.Int(r.PageEffectSeconds);
    io.Int(r.PageEffectPattern);
    io.Int(r.ShowResults);
    io.Int(r.AutoScore);
    io.Int(r.TotalScore);
    io.Int(r.ScormEnabled);
    io.Int(r.ProjectType);
    io.Int(r.NextMaterialEnabled);
    io.PathNeverCopied(r.NextMaterial);
    io.Int(r.Reserved);
    io.Text(r.MaterialId);
    io.Int(r.CreationTime);
    io.Int(r.AllowRerun);
    io.Int(r.DisableAutoComplete);
    io.Int(r.UseUserNamePrefix);
    io.Text(r.UserNamePrefix);
    io.Int(r.RepeatControl);
    io.Int(r.SaveAnswerDetails);
    io.Int(r.ShowRightWrong);
    io.Int(r.AllCheckBoxes);
    io.Int(r.ClickAreaRectangles);
}

}  // namespace

void CKXAuthorDoc::WriteRootRecords310(Archive& ar, const ItemNodeList& /*list*/, int count,
                                       bool bForDB) {
    BodyWriter io(*this, ar, bForDB);
    std::deque<RootRecord>& store = m_records.Of<RootRecord>();
    for (int p = 0; p < count; ++p) {
        if (static_cast<std::size_t>(p) < store.size()) {
            RootBody(io, store[static_cast<std::size_t>(p)]);
        } else {
            RootRecord zero{};  // no record there: the zero record keeps the section whole
            RootBody(io, zero);
        }
    }
}

void CKXAuthorDoc::ReadRootRecords310(Archive& ar, unsigned count, bool bDrop) {
    BodyReader io(ar);
    for (unsigned i = 0; i < count; ++i) {
        RootRecord record{};
        RootBody(io, record);
        if (!bDrop && AppendRootRecord(std::move(record)) != 0) throw std::bad_alloc();
    }
}

}  // namespace kx
