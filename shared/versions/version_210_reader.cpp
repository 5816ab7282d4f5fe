// Document versions 210 and 211, one generation each. Version 210 stores what versions 205 to
// 209 store; version 211 stores the body of versions 212 to 251 with a Root record that lacks
// the creation time.
#include "versions/earlier_generations.h"
#include "versions/earlier_root_body.h"
#include "versions/generation_body.h"

namespace kx {
namespace {

/// The next material and the material id as stored; the creation time becomes the load time.
constexpr EarlierRootLayout kRoot211 = {
    .projectType = false, .rerun = false, .namePrefix = false, .repeatControl = false,
    .answerDisplays = false, .titleSizeAndAlign = true, .nextMaterial = true,
    .creationTime = false};

GenerationLayout MakeLayout211() {
    GenerationLayout layout = Layout212();
    layout.readRoot = &ReadEarlierRootRecordsIn<kRoot211>;
    return layout;
}

}  // namespace

KX_EARLIER_GENERATION(210, Layout205())
KX_EARLIER_GENERATION(211, MakeLayout211())

}  // namespace kx
