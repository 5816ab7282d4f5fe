// The composed answer comments as the file versions since 252 store them: per candidate its
// HTML and its elements in full, then the first-answer switch.
#pragma once

#include "document/kx_author_doc.h"

namespace kx {

template <class Io>
void AnswerComposedComments(Io& io, AnswerRecord& r) {
    for (int i = 0; i < ANSWER_CANDIDATE_SLOTS; ++i) {
        io.Text(r.CommentHtml[i]);
        io.Int(r.CommentElementCount[i]);
        for (int e = 0; e < COMMENT_ELEMENT_SLOTS; ++e) {
            io.Int(r.CommentElementKinds[i][e]);
            io.Text(r.CommentTexts[i][e]);
            io.CommentImage(r.CommentImages[i][e]);
            io.Text(r.CommentLinkNames[i][e]);
            io.Text(r.CommentLinkUrls[i][e]);
        }
    }
    io.Int(r.CommentsFromFirstAnswer);
}

}  // namespace kx
