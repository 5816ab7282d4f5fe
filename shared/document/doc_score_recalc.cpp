// The score recomputation after a document of version 253 or older was read: those versions
// kept a question's score apart from its answer's points.
#include "document/kx_author_doc.h"
#include "document/score_rules.h"

namespace kx {

void CKXAuthorDoc::RecalcQuestionScores() {
    for (ItemPosition p = ItemPosition::Begin(m_items); p.IsNode(); p = p.Next()) {
        if (p->Kind != ITEM_ANSWER) continue;
        ItemPosition owner;
        FindOwnerContainer(p, owner);
        // An Answer outside a Question ends the walk: later scores stay as read.
        if (!owner.IsNode() || owner->Kind != ITEM_QUESTION) return;
        QuestionRecord question;
        GetQuestionRecord(owner->RecordIndex, question);
        if (question.ScoreUnit == 0) continue;  // scored per question
        AnswerRecord answer;
        GetAnswerRecord(p->RecordIndex, answer);
        question.Score = AnswerCandidateScore(answer);
        SetQuestionRecord(owner->RecordIndex, question);
    }
}

}  // namespace kx
