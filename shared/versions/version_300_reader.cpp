// Document versions 300 and 301: as 302 to 304, and the Root record also lacks the rerun
// setting (read as no rerun).
#include "versions/earlier_generations.h"
#include "versions/earlier_root_body.h"
#include "versions/generation_body.h"

namespace kx {
namespace {

constexpr EarlierRootLayout kRoot300 = {
    .projectType = true, .rerun = false, .namePrefix = false, .repeatControl = true,
    .answerDisplays = true};

}  // namespace

KX_EARLIER_GENERATION(300, GenerationLayout{.base = Layout253(),
                                              .readRoot = &ReadEarlierRootRecordsIn<kRoot300>})

}  // namespace kx
