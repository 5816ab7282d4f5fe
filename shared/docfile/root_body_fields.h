// The run of the material's settings (Root) that every file version since the oldest stores in
// the same order: the border scores and statuses, the time limit, the background, the page
// effect, the result display, the scoring and SCORM output.
#pragma once

#include "document/kx_author_doc.h"

namespace kx {

template <class Io>
void RootScoringAndPageFields(Io& io, RootRecord& r) {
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
}

}  // namespace kx
