/*
 * Turns the blanks marked in the application's cloze text into question nodes with sentence and
 * answer children. InsertClozeQuestions checks the selection, has ItemsInTextOrder sort and check
 * a copy of the blanks, and takes an undo snapshot before it touches the tree. It then walks the
 * blanks, cuts the text around them and finds each question's place with AfterSubtree. A node goes
 * in first; its record, reached through RecordIndex, is filled afterwards, for the children by
 * FillSentence or FillAnswer.
 */
#include "questions/cloze_builder.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "document/text_selection.h"
#include "questions/cloze_rules.h"
#include "text/cp932.h"
#include "text/cp932_compare.h"

namespace kx {
namespace {

/// The node after the subtree of pos (the end when it reaches the end of the list).
ItemPosition AfterSubtree(ItemPosition pos) {
    // Relies on the tree being a flat list in which descendants directly follow their parent with
    // a higher Level. With levels 1, 2, 3, 1 and pos at the first, p stops at the last.
    ItemPosition p = pos.Next();
    while (p.IsNode() && p->Level > pos->Level) p = p.Next();
    return p;
}

/// The blanks in text order, or nothing when two overlap or one leaves the text.
std::optional<std::deque<ClozeItem>> ItemsInTextOrder(const CKXAuthorApp& app) {
    std::deque<ClozeItem> items = app.m_clozeItems;
    SortClozeItems(items);
    // Positions count UTF-16 units, not CP932 bytes, so the length is taken after conversion: 東京
    // counts 2 here, though it has 4 bytes.
    const int length = static_cast<int>(Utf16FromCp932(app.m_strClozeText).size());
    int previousEnd = 0;
    for (const ClozeItem& item : items) {
        // Blanks may touch, since a Start equal to previousEnd passes. Starting from 0 also
        // refuses a negative Start.
        if (item.Start < previousEnd || item.End <= item.Start || item.End > length) return std::nullopt;
        previousEnd = item.End;
    }
    return items;
}

/// The sentence of a cloze question: plain text without format, 50 mm high when set vertically.
void FillSentence(CKXAuthorDoc& doc, int record, std::string_view text, bool lineBreak) {
    SentenceRecord sentence;
    // Read before write, so that fields not set below keep what the document holds for the record.
    doc.GetSentenceRecord(record, sentence);
    sentence.Text = EscapeHtmlChars(text);
    sentence.LineBreakAfter = lineBreak ? 1 : 0;
    sentence.Font = FontStyle{};
    sentence.Align = 0;
    sentence.CharEffect = 0;
    sentence.VerticalWriting = 0;
    sentence.Vertical.Spacing = 0;
    sentence.Vertical.Width = 0;
    sentence.Vertical.Height = 50;
    doc.SetSentenceRecord(record, sentence);
}

void FillAnswer(CKXAuthorDoc& doc, int record, const ClozeItem& item, const std::string& word, bool freeInput) {
    AnswerRecord answer;
    doc.GetAnswerRecord(record, answer);
    if (freeInput) {
        answer.AnswerKind = ANSWER_FREE_INPUT;
        answer.CandidateCount = 1;
        answer.MaxChars = static_cast<std::int32_t>(word.size());
        answer.Correct[0] = 1;
        answer.CandidateText[0][0] = word;
    } else {
        answer.AnswerKind = ANSWER_COMBOBOX;
        answer.CandidateCount = std::clamp(item.CandidateCount, 1, MAX_CLOZE_CANDIDATES);
        answer.MaxChars = 0;
        for (int k = 0; k < answer.CandidateCount; ++k) {
            const auto slot = static_cast<std::size_t>(k);
            answer.CandidateText[slot][0] = item.Candidates[slot];  // cut to the field
            // Compares the text as stored, after the cut; the caller has cut the word to
            // CLOZE_FIELD_BYTES too. Several slots can match, such as Tokyo and TOKYO.
            if (EqualIgnoringCaseCp932(answer.CandidateText[slot][0].str(), word)) answer.Correct[slot] = 1;
        }
    }
    answer.LineBreakAfter = 0;
    doc.SetAnswerRecord(record, answer);
}

}  // namespace

std::string EscapeHtmlChars(std::string_view text) {
    // Byte by byte: none of the five characters can be the trail byte of a two-byte character.
    std::string out;
    out.reserve(text.size());
    // A single pass, so the ampersand of an entity just written is not escaped again.
    for (const char c : text) {
        switch (c) {
            case ' ': out += "&nbsp;"; break;
            case '"': out += "&quot;"; break;
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c; break;
        }
    }
    return out;
}

std::string ClozeItemsOverlapMessage() {
    return Cp932Literal(u8"穴埋め項目が重複しているため、問題を作成できません。");
}

int InsertClozeQuestions(CKXAuthorDoc& doc, ItemPosition selected, ItemPosition* lastQuestion) {
    // Cleared first, so the early returns leave an empty position.
    if (lastQuestion != nullptr) *lastQuestion = {};
    if (!selected.IsNode()) return 1;
    const int selectedKind = selected->Kind;
    if (selectedKind != ITEM_ROOT && selectedKind != ITEM_UNIT && selectedKind != ITEM_QUESTION) return 1;
    CKXAuthorApp& app = *doc.m_pApp;
    const std::optional<std::deque<ClozeItem>> items = ItemsInTextOrder(app);
    if (!items) {
        app.Host().ShowMessage(ClozeItemsOverlapMessage(), MessageIcon::Exclamation);
        return 1;
    }
    if (items->empty()) return 1;

    // The automatic preview is off while the questions go in and then as it was before: the
    // remembered state comes back, whatever happened to the switch meanwhile.
    struct AutoPreviewOff {
        CKXAuthorApp& app;
        const std::int32_t before = app.m_bAutoPreview;
        explicit AutoPreviewOff(CKXAuthorApp& a) : app(a) { app.m_bAutoPreview = 0; }
        // Runs however the function is left, also after a break from the loop or an exception.
        ~AutoPreviewOff() { app.m_bAutoPreview = before; }
    } previewOff(app);

    // Taken after the last refusal, so a refused call leaves no undo step behind.
    doc.PushUndo(false);
    const std::string text = app.m_strClozeText;
    const bool freeInput = app.m_bClozeFreeInput == 1;
    const int n = static_cast<int>(items->size());
    const int textLength = static_cast<int>(Utf16FromCp932(text).size());
    ItemPosition anchor = selected;
    int prev = 0;
    for (int i = 0; i < n; ++i) {
        const ClozeItem& item = (*items)[static_cast<std::size_t>(i)];
        // For a text of 16 characters with blanks 3-5 and 9-13, the first turn cuts 0-3, 3-5 and
        // 5-9, the second 9-9, 9-13 and 13-16.
        const int next = i + 1 < n ? (*items)[static_cast<std::size_t>(i + 1)].Start : textLength;
        const std::string before = ClozeRangeText(text, {prev, item.Start});
        const std::string word = CutCp932(ClozeRangeText(text, {item.Start, item.End}), CLOZE_FIELD_BYTES);
        const std::string after = ClozeRangeText(text, {item.End, next});

        // The question goes to the end of the anchor's subtree: inside a Root or Unit, behind
        // a Question.
        const bool inside = anchor->Kind == ITEM_ROOT || anchor->Kind == ITEM_UNIT;
        const int level = inside ? anchor->Level + 1 : anchor->Level;
        // Worked out anew for each blank, because under a Root or Unit the subtree has grown by
        // the question before.
        const ItemPosition place = AfterSubtree(anchor);
        ItemNode question;
        question.Kind = ITEM_QUESTION;
        question.Level = level;
        question.Expanded = 1;
        question.NamedByUser = i == 0 ? 0 : 1;
        question.RecordIndex = doc.m_nNextRecordIndex[ITEM_QUESTION]++;
        ItemPosition inserted;
        doc.InsertItemNode(place, question, inserted);
        if (!inserted.IsNode()) break;  // out of memory, told by the document
        if (lastQuestion != nullptr) *lastQuestion = inserted;

        QuestionRecord questionRecord;
        doc.GetQuestionRecord(question.RecordIndex, questionRecord);
        questionRecord.LineBreakAfter = i == 0 ? 1 : 0;
        doc.SetQuestionRecord(question.RecordIndex, questionRecord);

        std::vector<int> kinds;
        // Can be true for the first blank only: later prev is this blank's own Start, as the text
        // between already closes the question before.
        if (item.Start != prev) kinds.push_back(ITEM_SENTENCE);
        kinds.push_back(ITEM_ANSWER);
        kinds.push_back(ITEM_SENTENCE);
        // Each child goes in before this same node, so the children end up in the order of kinds.
        const ItemPosition childPlace = inserted.Next();
        for (std::size_t j = 0; j < kinds.size(); ++j) {
            ItemNode child;
            child.Kind = kinds[j];
            child.Level = level + 1;
            child.RecordIndex = doc.m_nNextRecordIndex[child.Kind]++;
            ItemPosition added;
            doc.InsertItemNode(childPlace, child, added);
            if (!added.IsNode()) break;
            if (child.Kind == ITEM_ANSWER) {
                FillAnswer(doc, child.RecordIndex, item, word, freeInput);
            } else if (j + 1 < kinds.size()) {
                FillSentence(doc, child.RecordIndex, before, false);
            } else {
                FillSentence(doc, child.RecordIndex, after, i == n - 1);
            }
        }
        // Without this step each new question would land directly behind the selected one, and the
        // blanks would come out in reverse.
        if (selectedKind == ITEM_QUESTION) anchor = inserted;
        prev = next;
    }
    doc.SetModifiedFlag(true);
    return 0;
}

}  // namespace kx
