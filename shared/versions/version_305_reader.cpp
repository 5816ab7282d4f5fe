// Document versions 305 to 309: the body of version 310 with a Root record that lacks the
// browser (read as Internet Explorer) and Link records that lack the window flag (read as a new
// window, as in version 253).
#include "versions/earlier_generations.h"
#include "versions/earlier_root_body.h"
#include "versions/generation_body.h"

namespace kx {
namespace {

constexpr EarlierRootLayout kRoot305 = {
    .projectType = true, .rerun = true, .namePrefix = true, .repeatControl = true,
    .answerDisplays = true};

}  // namespace

KX_EARLIER_GENERATION(305, GenerationLayout{.base = Layout253(),
                                              .readRoot = &ReadEarlierRootRecordsIn<kRoot305>})

}  // namespace kx
