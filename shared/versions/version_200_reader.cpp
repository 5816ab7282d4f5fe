// Document versions 200 to 203, read in one operation: the body of version 204 with Animation
// records that lack the control panel switch, and four material strings.
#include "docfile/body_io.h"
#include "docfile/record_sections.h"
#include "versions/earlier_generations.h"
#include "versions/generation_body.h"
#include "versions/oldest_record_parts.h"

namespace kx {
namespace {

/// The answer buttons of these versions: sending and stopping; the scoring and the closing
/// captions get their defaults.
constexpr std::size_t kMaterialStrings200 = 4;

/// The fields of version 310 but the control panel switch, which reads as hidden.
void AnimationBody200(BodyReader& io, AnimationRecord& r) {
    io.Path(r.Path);
    io.Int(r.FileIsLocal);
    io.Int(r.Align);
    io.Int(r.ImageEffect);
    MediaSizeBody(io, r.Size);
    io.Int(r.PlayForever);
    io.Int(r.PlayCount);
    io.Missing(r.ShowControlPanel, 0);
    io.Int(r.LineBreakAfter);
}

void ReadAnimationRecords200(CKXAuthorDoc& doc, Archive& ar, unsigned count) {
    ReadRecordSection<AnimationRecord>(doc, ar, count, AnimationBody200);
}

GenerationLayout MakeLayout200() {
    GenerationLayout layout = Layout204();
    layout.readers[CONTAINER_SLOT_BY_KIND[ITEM_ANIMATION]] = &ReadAnimationRecords200;
    layout.storedMaterialStrings = kMaterialStrings200;
    return layout;
}

}  // namespace

void LoadVersion200(CKXAuthorDoc& doc, Archive& ar) {
    static const GenerationLayout layout = MakeLayout200();
    ReadGenerationBody(doc, layout, ar, false, false, -1);
}

}  // namespace kx
