// Document versions 205 to 209: the body of versions 212 to 251 with a Root record that stores
// the values up to the SCORM switch alone. Parts files of every version below 252 are read
// with this generation, their bodies being the same without the Root records.
#include "versions/earlier_generations.h"
#include "versions/earlier_root_body.h"
#include "versions/generation_body.h"

namespace kx {
namespace {

/// Neither the next material nor the material id nor the creation time: every load of such a
/// file gives the material a new id and the load time.
constexpr EarlierRootLayout kRoot205 = {
    .projectType = false, .rerun = false, .namePrefix = false, .repeatControl = false,
    .answerDisplays = false, .titleSizeAndAlign = true, .nextMaterial = false,
    .creationTime = false};

GenerationLayout MakeLayout205() {
    GenerationLayout layout = Layout212();
    layout.readRoot = &ReadEarlierRootRecordsIn<kRoot205>;
    return layout;
}

}  // namespace

const GenerationLayout& Layout205() {
    static const GenerationLayout layout = MakeLayout205();
    return layout;
}

KX_EARLIER_GENERATION(205, Layout205())

}  // namespace kx
