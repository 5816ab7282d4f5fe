// Questions the forms, the tree view, the page writers and the checks ask of the document that
// need both the item tree and the records: counts over the answers, facts about a question's
// answer, click-answer figures and sounds, media sizes and the title of an exported part.
#include "document/kx_author_doc.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "constants/find_index.h"
#include "document/score_rules.h"
#include "pagegen/page_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The number of Answers of the tree whose record passes the test.
template <class Test>
int CountAnswers(const CKXAuthorDoc& doc, Test test) {
    int count = 0;
    for (const ItemNode& node : doc.m_items) {
        if (node.Kind != ITEM_ANSWER) continue;
        AnswerRecord answer;
        doc.GetAnswerRecord(node.RecordIndex, answer);
        // Adds the test's own result: a bool counts its Answer once, while a test returning a
        // number, as in CountMarkedCandidates, adds that many.
        count += test(answer);
    }
    return count;
}

/// The record of the first Answer among the direct items of node (the nodes right after it at
/// its level + 1, up to the first node at another level) that passes the test.
template <class Test>
bool FindDirectAnswer(const CKXAuthorDoc& doc, ItemPosition node, Test test, AnswerRecord& out) {
    if (!node.IsNode()) return false;
    const std::int32_t level = node->Level + 1;
    // With levels 1, 2, 2, 3, 2 from the question on, the walk sees the first two items and ends
    // at level 3; the last item is not reached, although it is a direct one.
    for (ItemPosition p = node.Next(); p.IsNode() && p->Level == level; p = p.Next()) {
        if (p->Kind != ITEM_ANSWER) continue;
        // The record is read into out before the test, so after a false result out may hold a
        // rejected Answer. Callers use it only when the result is true.
        doc.GetAnswerRecord(p->RecordIndex, out);
        if (test(out)) return true;
    }
    return false;
}

}  // namespace

int CKXAuthorDoc::CountOpenScoreAnswers() const {
    return CountAnswers(*this, [](const AnswerRecord& a) { return IsOpenScoreAnswer(a); });
}

int CKXAuthorDoc::CountOpenScoreAnswers2() const { return CountOpenScoreAnswers(); }

// Link and sending kinds are left out even with comments on; a negative index means that the kind
// is not in that list. The setting must be exactly 1.
int CKXAuthorDoc::CountFlaggedAnswers() const {
    return CountAnswers(*this, [](const AnswerRecord& a) {
        const int excluded = FindIndexInt(LINK_AND_SUBMIT_ANSWER_KINDS,
                                          static_cast<int>(std::size(LINK_AND_SUBMIT_ANSWER_KINDS)),
                                          a.AnswerKind);
        return excluded < 0 && a.CommentsEnabled == 1;
    });
}

// Counts marks, not Answers: an Answer with three slots at 1 adds 3. The whole array is searched,
// whatever the candidate count, and other nonzero values are ignored.
int CKXAuthorDoc::CountMarkedCandidates() const {
    return CountAnswers(*this, [](const AnswerRecord& a) {
        return static_cast<int>(std::count(a.Correct.begin(), a.Correct.end(), 1));
    });
}

// A null position stands for the selected item. Answers of other kinds are passed over until the
// first hyperlink; 0 is returned when there is none or nothing is selected.
int CKXAuthorDoc::GetLinkAnswerFlag(ItemPosition question) const {
    if (question.IsNull()) question = m_posCurrentItem;
    AnswerRecord answer;
    const bool found = FindDirectAnswer(
        *this, question, [](const AnswerRecord& a) { return a.AnswerKind == ANSWER_HYPERLINK; },
        answer);
    return found ? answer.LinkOutputKind : 0;
}

// The test accepts any record, so the first direct Answer decides. The result is -1 without one.
int CKXAuthorDoc::GetQuestionAnswerKind(ItemPosition question) const {
    if (question.IsNull()) question = m_posCurrentItem;
    AnswerRecord answer;
    const bool found =
        FindDirectAnswer(*this, question, [](const AnswerRecord&) { return true; }, answer);
    return found ? answer.AnswerKind : -1;
}

// Gives -1 when the owning container is not a question, for example an Answer directly in a Unit.
int CKXAuthorDoc::GetQuestionScoreUnit(ItemPosition node) {
    ItemPosition owner;
    FindOwnerContainer(node, owner);
    if (!owner.IsNode() || owner->Kind != ITEM_QUESTION) return -1;
    QuestionRecord question;
    GetQuestionRecord(owner->RecordIndex, question);
    return question.ScoreUnit;
}

// Combo boxes and numeric ranges qualify whatever their other fields say. Free input must not be
// set to match all parts, and a hyperlink must in addition output an answer.
bool CKXAuthorDoc::IsTextMatchAnswer(const AnswerRecord& answer) {
    switch (answer.AnswerKind) {
        case ANSWER_COMBOBOX:
        case ANSWER_NUMERIC_RANGE:
            return true;
        case ANSWER_FREE_INPUT:
            return answer.MatchContainsAll == 0;
        case ANSWER_HYPERLINK:
            return answer.MatchContainsAll == 0 && answer.LinkOutputKind == LINK_OUTPUT_ANSWER;
        default:
            return false;
    }
}

bool CKXAuthorDoc::IsClickAnswerImage(int recordIndex) const {
    ImageRecord image;
    GetImageRecord(recordIndex, image);
    return image.ClickAnswer == 1;
}

// Searches the owner's whole subtree, nested containers included, in tree order. Both outputs may
// be null and are written only on success.
bool CKXAuthorDoc::FindClickAnswerImage(ItemPosition node, bool bSkipCurrent, ImageRecord* out,
                                        ItemPosition* outPos) {
    ItemPosition owner;
    FindOwnerContainer(node, owner);
    if (!owner.IsNode()) return false;
    // Deeper levels stay in the walk; it ends at the first node at the owner's level or above.
    for (ItemPosition p = owner.Next(); p.IsNode() && p->Level > owner->Level; p = p.Next()) {
        if (bSkipCurrent && p == m_posCurrentItem) continue;
        if (p->Kind != ITEM_IMAGE) continue;
        ImageRecord image;
        GetImageRecord(p->RecordIndex, image);
        if (image.ClickAnswer != 1) continue;
        if (out != nullptr) *out = std::move(image);
        if (outPos != nullptr) *outPos = p;
        return true;
    }
    return false;
}

int CKXAuthorDoc::CountSoundItemsWithValue(int value) const {
    int count = 0;
    for (const ItemNode& node : m_items) {
        if (node.Kind != ITEM_SOUND) continue;
        SoundRecord sound;
        GetSoundRecord(node.RecordIndex, sound);
        if (sound.Display == value) ++count;
    }
    return count;
}

PixelSize CKXAuthorDoc::GetMediaFileSize(std::string_view path) {
    return CMediaSizeProbe::GetMediaSize(path);
}

void CKXAuthorDoc::MakePartsTitle(std::string& out, const ItemNode& node, bool bWithTitle) const {
    if (!bWithTitle) {
        out = std::string(std::string_view(node.Name));
        return;
    }
    std::string name = StripHtmlTags(node.Name);
    // The range check guards the table index; an unknown kind leaves the name empty.
    if (name.empty() && node.Kind >= 0 && node.Kind < ITEM_KIND_COUNT) {
        name = ITEM_KIND_NAMES[node.Kind];
    }
    static const std::string kOf = Cp932Literal(u8"の");
    // The document's file name goes in without its extension: "unit1.kxa" gives "unit1", then the
    // joining word, then the name.
    out = CKXAuthorApp::GetFileName(GetPathName(), true) + kOf + name;
}

}  // namespace kx
