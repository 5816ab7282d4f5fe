// The record body of an Answer in a version 310 file: every array in full whatever its count
// says, the points before the factors, and the candidate texts group by group.
#include "docfile/answer_body_fields.h"
#include "docfile/body_io.h"
#include "docfile/container_layout.h"
#include "docfile/record_sections.h"
#include "document/kx_author_doc.h"

namespace kx {
namespace {

template <class Io>
void AnswerBody(Io& io, AnswerRecord& r) {
    io.Int(r.AnswerKind);
    io.Int(r.CandidateCount);
    io.Int(r.MaxChars);
    io.Int(r.GroupCount);
    io.Int(r.Columns);
    io.Int(r.Rows);
    io.Int(r.MatchExact);
    io.Int(r.MatchContainsAll);
    io.Int(r.MatchIgnoreCase);
    for (std::int32_t& correct : r.Correct) io.Int(correct);
    for (std::int32_t& points : r.Points) io.Int(points);
    for (double& factor : r.Factor) io.Double(factor);
    for (int g = 0; g < ANSWER_GROUP_SLOTS; ++g) {
        for (int i = 0; i < ANSWER_CANDIDATE_SLOTS; ++i) io.Text(r.CandidateText[i][g]);
    }
    io.Int(r.MatchComboCount);
    for (auto& combo : r.MatchCombos) io.Text(combo);
    io.Int(r.MatchAllCombos);
    io.Int(r.OrderAnswerCount);
    for (auto& order : r.OrderPositions) {
        for (std::int32_t& position : order) io.Int(position);
    }
    io.Text(r.OrderConnective);
    io.Int(r.OrderVertical);
    io.Text(r.LinkName);
    io.Text(r.LinkUrl);
    io.Text(r.LinkOutputFile);  // as the user gave it: never converted
    io.Int(r.LinkOutputKind);
    io.Int(r.CommentsEnabled);
    AnswerComposedComments(io, r);
    io.Int(r.LineBreakAfter);
}

}  // namespace

KX_RECORD_SECTIONS_310(Answer)

}  // namespace kx
