/*
 * Reads the Answer records of earlier file versions into the current record type.
 * ReadEarlierAnswerRecords hands the section reader a body reader that is told which layout of
 * comments and orders the file has. That body reader takes the fields strictly in stored order, so
 * moving, adding or dropping one call shifts every field after it. Fields the file lacks are given
 * their value at the place where they would stand.
 */
#include "versions/earlier_answer_body.h"

#include "docfile/answer_body_fields.h"
#include "docfile/body_io.h"
#include "docfile/record_sections.h"

namespace kx {
namespace {

void ReadEarlierAnswerBody(BodyReader& io, AnswerRecord& r, EarlierAnswerComments comments,
                           EarlierAnswerOrders orders) {
    io.Int(r.AnswerKind);
    io.Int(r.CandidateCount);
    io.Int(r.MaxChars);
    io.Int(r.GroupCount);
    io.Int(r.Columns);
    io.Int(r.Rows);
    io.Missing(r.MatchExact, 1);
    io.Int(r.MatchContainsAll);
    io.Int(r.MatchIgnoreCase);
    for (std::int32_t& correct : r.Correct) io.Int(correct);
    for (std::int32_t& points : r.Points) io.Int(points);
    for (double& factor : r.Factor) io.Double(factor);
    // The file runs through all candidates of one group before the next group, while the array is
    // indexed by candidate first.
    for (int g = 0; g < ANSWER_GROUP_SLOTS; ++g) {
        for (int i = 0; i < ANSWER_CANDIDATE_SLOTS; ++i) io.Text(r.CandidateText[i][g]);
    }
    io.Int(r.MatchComboCount);
    for (auto& combo : r.MatchCombos) io.Text(combo);
    if (orders == EarlierAnswerOrders::All) {
        io.Int(r.MatchAllCombos);
        io.Int(r.OrderAnswerCount);
        for (auto& order : r.OrderPositions) {
            for (std::int32_t& position : order) io.Int(position);
        }
    } else {
        io.Missing(r.MatchAllCombos, 1);
        io.Missing(r.OrderAnswerCount, 1);
        // Only the first order is stored; the others keep what the record already holds.
        for (std::int32_t& position : r.OrderPositions[0]) io.Int(position);
    }
    io.Text(r.OrderConnective);
    io.Int(r.OrderVertical);
    io.Text(r.LinkName);
    io.Text(r.LinkUrl);
    io.Text(r.LinkOutputFile);
    io.Int(r.LinkOutputKind);
    io.Int(r.CommentsEnabled);
    if (comments == EarlierAnswerComments::Composed) {
        AnswerComposedComments(io, r);
    } else {
        ReadCommentTextPerCandidate(io, r);
    }
    io.Int(r.LineBreakAfter);
}

}  // namespace

void ReadEarlierAnswerRecords(CKXAuthorDoc& doc, Archive& ar, unsigned count,
                              EarlierAnswerComments comments, EarlierAnswerOrders orders) {
    ReadRecordSection<AnswerRecord>(doc, ar, count,
                                    [comments, orders](BodyReader& io, AnswerRecord& r) {
                                        ReadEarlierAnswerBody(io, r, comments, orders);
                                    });
}

/// The other parts stay text parts with empty texts (the fresh record's).
void ReadCommentTextPerCandidate(BodyReader& io, AnswerRecord& r) {
    for (int i = 0; i < ANSWER_CANDIDATE_SLOTS; ++i) {
        std::string text;
        io.Text(text);
        // The count and the first part are taken from text before it is moved into the comment;
        // after the move its content can no longer be relied on.
        r.CommentElementCount[i] = text.empty() ? 0 : 1;
        r.CommentElementKinds[i].fill(COMMENT_ELEMENT_TEXT);
        r.CommentTexts[i][0] = text;
        r.CommentHtml[i] = std::move(text);
    }
    io.Missing(r.CommentsFromFirstAnswer, 1);
}

}  // namespace kx
