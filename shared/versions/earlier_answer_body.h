// The Answer record of versions 212 to 252, which lack the first match option, and of versions
// 212 to 251, which store one comment text per candidate instead of composed comments.
#pragma once

#include "archive/archive.h"
#include "docfile/body_io.h"
#include "document/kx_author_doc.h"

namespace kx {

/// How an earlier Answer record stores the comments shown after answering.
enum class EarlierAnswerComments {
    /// Version 252: per candidate the comment, the number of its parts and sixteen parts, then
    /// the switch that takes the comments from the first answer.
    Composed,
    /// Versions 212 to 251: per candidate one comment text, nothing after.
    TextPerCandidate,
};

/// Which of the order answers an earlier Answer record stores.
enum class EarlierAnswerOrders {
    /// Versions from 205 on: the two switches before the orders and all ten orders.
    All,
    /// Versions 200 to 204: the first order alone; both switches read as 1, the other nine
    /// orders as unset (0), as in a new answer.
    FirstOnly,
};

/// Reads count Answer bodies and appends the records in file order. The first match option is
/// not stored and reads as 1. With TextPerCandidate a non-empty text becomes the candidate's
/// comment and its one text part, an empty one a comment of no parts, and the switch after the
/// comments reads as 1; no text of these records is a path.
void ReadEarlierAnswerRecords(CKXAuthorDoc& doc, Archive& ar, unsigned count,
                              EarlierAnswerComments comments,
                              EarlierAnswerOrders orders = EarlierAnswerOrders::All);

/// The comments of the versions that stored one text per candidate (107 to 251): a non-empty
/// text becomes the candidate's comment and its one text part, an empty one a comment of no
/// parts; the switch after the comments reads as 1.
void ReadCommentTextPerCandidate(BodyReader& io, AnswerRecord& r);

}  // namespace kx
