// Document version 252: the body of version 253 with Answer records that lack the first match
// option (read as 1).
#include "versions/earlier_answer_body.h"
#include "versions/earlier_generations.h"
#include "versions/generation_body.h"

namespace kx {
namespace {

void ReadAnswerRecords252(CKXAuthorDoc& doc, Archive& ar, unsigned count) {
    ReadEarlierAnswerRecords(doc, ar, count, EarlierAnswerComments::Composed);
}

GenerationLayout MakeLayout252() {
    GenerationLayout layout{.base = Layout253()};
    layout.readers[CONTAINER_SLOT_BY_KIND[ITEM_ANSWER]] = &ReadAnswerRecords252;
    return layout;
}

}  // namespace

KX_EARLIER_GENERATION(252, MakeLayout252())

}  // namespace kx
