/*
 * Reads the Root records of earlier versions value by value in the order in which they are stored.
 * One body routine serves all layouts: a flag decides whether a group is taken from the archive or
 * given a fixed value without reading. The flags must therefore match the stored form, since one
 * wrong flag shifts every value after it. The record loop runs that routine over a single reader
 * and hands the results to the document.
 */
#include "versions/earlier_root_body.h"

#include <new>
#include <utility>

#include "docfile/body_io.h"
#include "docfile/root_body_fields.h"
#include "versions/oldest_record_parts.h"

namespace kx {
namespace {

void ReadEarlierRootBody(BodyReader& io, RootRecord& r, const EarlierRootLayout& layout) {
    io.Missing(r.TargetBrowser, BROWSER_IE);
    io.Int(r.LineBreakAfter);
    if (layout.titleSizeAndAlign) {
        FontStyleSizeLast(io, r.Font);
        io.Int(r.Align);
    } else {
        FontStyleWithoutSize(io, r.Font);
        io.Missing(r.Align, 0);
    }
    RootScoringAndPageFields(io, r);
    if (layout.projectType) {
        io.Int(r.ProjectType);
    } else {
        io.Missing(r.ProjectType, 0);
    }
    if (layout.nextMaterial) {
        io.Int(r.NextMaterialEnabled);
        io.Path(r.NextMaterial);
        io.Int(r.Reserved);
        io.Text(r.MaterialId);
    } else {
        io.Missing(r.NextMaterialEnabled, 0);
        io.Missing(r.NextMaterial, "");
        io.Missing(r.Reserved, 0);
        io.Missing(r.MaterialId, "");
    }
    if (layout.creationTime) {
        io.Int(r.CreationTime);
    } else {
        io.Missing(r.CreationTime, 0);
    }
    if (layout.rerun) {
        io.Int(r.AllowRerun);
    } else {
        io.Missing(r.AllowRerun, 0);
    }
    if (layout.namePrefix) {
        io.Int(r.DisableAutoComplete);
        io.Int(r.UseUserNamePrefix);
        io.Text(r.UserNamePrefix);
    } else {
        io.Missing(r.DisableAutoComplete, 0);
        io.Missing(r.UseUserNamePrefix, 0);
        io.Missing(r.UserNamePrefix, "");
    }
    if (layout.repeatControl) {
        io.Int(r.RepeatControl);
    } else {
        io.Missing(r.RepeatControl, REPEAT_NONE);
    }
    // There is no else branch, so without the flag these four keep what r held before; the caller
    // passes a value-initialised record.
    if (layout.answerDisplays) {
        io.Int(r.SaveAnswerDetails);
        io.Int(r.ShowRightWrong);
        io.Int(r.AllCheckBoxes);
        io.Int(r.ClickAreaRectangles);
    }
}

}  // namespace

void ReadEarlierRootRecords(CKXAuthorDoc& doc, Archive& ar, unsigned count, bool bDrop,
                            const EarlierRootLayout& layout) {
    BodyReader io(ar);
    for (unsigned i = 0; i < count; ++i) {
        RootRecord record{};
        ReadEarlierRootBody(io, record, layout);
        // A dropped record is still read in full, because the archive must stand behind it for
        // what follows. Skipping the append also means that no content id is used up.
        if (!bDrop && doc.AppendRootRecord(std::move(record)) != 0) throw std::bad_alloc();
    }
}

}  // namespace kx
