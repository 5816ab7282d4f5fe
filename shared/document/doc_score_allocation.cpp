// The score total of the material and the automatic allocation of its perfect score over the
// questions.
#include "document/kx_author_doc.h"

#include <limits>

#include "document/score_rules.h"

namespace kx {

// The total is found in one walk over the item list. When AutoScore is 1 the first Question met
// ends it with the Root's TotalScore, so a material without Questions totals 0 in either mode.
int CKXAuthorDoc::GetScoreTotal() const {
    RootRecord root;
    GetRootRecord(0, root);
    long long sum = 0;
    for (const ItemNode& node : m_items) {
        if (node.Kind != ITEM_QUESTION) continue;
        if (root.AutoScore == 1) return root.TotalScore;
        QuestionRecord question;
        GetQuestionRecord(node.RecordIndex, question);
        sum += QuestionPoints(question);
    }
    // The sum is kept in a long long, so two scores near the int limit add up correctly and are
    // then held at that limit instead of wrapping.
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

void CKXAuthorDoc::AllocateScoresEvenly() {
    RootRecord root;
    GetRootRecord(0, root);
    if (root.AutoScore != 1) return;
    // A Question without an Answer still counts as a share here, although the walk below never
    // reaches it.
    const int shares = CountItemsOfKind(ITEM_QUESTION) - CountOpenScoreAnswers();
    if (shares <= 0) return;
    const int base = root.TotalScore / shares;
    // Division cuts towards zero, so a total of -10 over 3 shares gives base -3 and remainder -1,
    // which the loop never hands out.
    int remainder = root.TotalScore % shares;

    ItemPosition last;
    for (ItemPosition p = ItemPosition::Begin(m_items); p.IsNode(); p = p.Next()) {
        if (p->Kind != ITEM_ANSWER) continue;
        ItemPosition owner;
        FindOwnerContainer(p, owner);
        if (!owner.IsNode() || owner->Kind != ITEM_QUESTION) return;
        AnswerRecord answer;
        GetAnswerRecord(p->RecordIndex, answer);
        int score = 0;
        if (!IsOpenScoreAnswer(answer)) {
            score = base;
            if (remainder > 0) {
                ++score;
                --remainder;
            }
            last = owner;
        }
        QuestionRecord question;
        GetQuestionRecord(owner->RecordIndex, question);
        question.Score = score;
        SetQuestionRecord(owner->RecordIndex, question);
    }
    // What the loop did not hand out goes to the last Question that took a share. With 11 over 3
    // Questions of which only the first has an Answer, that one gets 3 + 1, then the remaining 1,
    // making 5.
    if (last.IsNode()) {
        QuestionRecord question;
        GetQuestionRecord(last->RecordIndex, question);
        question.Score += remainder;
        SetQuestionRecord(last->RecordIndex, question);
    }
}

}  // namespace kx
