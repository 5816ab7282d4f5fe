// Document versions 302 to 304: as 305 to 309, and the Root record also lacks auto completion
// and the user name prefix (read as auto completion on and no prefix).
#include "versions/earlier_generations.h"
#include "versions/earlier_root_body.h"
#include "versions/generation_body.h"

namespace kx {
namespace {

constexpr EarlierRootLayout kRoot302 = {
    .projectType = true, .rerun = true, .namePrefix = false, .repeatControl = true,
    .answerDisplays = true};

}  // namespace

KX_EARLIER_GENERATION(302, GenerationLayout{.base = Layout253(),
                                              .readRoot = &ReadEarlierRootRecordsIn<kRoot302>})

}  // namespace kx
