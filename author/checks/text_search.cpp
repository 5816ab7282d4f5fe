// The text search in the material: the per-kind search entries, the walk over the tree that
// refills the find list, and the hand-over of the list to the main window.
#include "checks/text_search.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "checks/find_texts.h"
#include "checks/report_line.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The find lines of one item: a line for each field that holds the application's find text.
class FindLines {
public:
    /// item: the node's 0-based tree position.
    FindLines(CKXAuthorDoc& doc, int kind, int recordIndex, int item)
        : m_text(doc.m_pApp->GetFindText()),
          m_lines(doc.m_pApp->m_findReport, kind, recordIndex, item, doc.m_items.size()) {}

    /// One line of format (filled with the position, the count and then args) when field holds
    /// the find text, however often.
    void AddIfFound(std::string_view field, const std::string& format,
                    std::initializer_list<std::string_view> args) {
        if (ContainsCp932Text(field, m_text)) m_lines.Add(format, args);
    }

private:
    std::string m_text;
    ItemReportLines m_lines;
};

/// A count read from a record, kept within the slots there are (a damaged file may hold more).
int WithinSlots(std::int32_t count, int slots) { return std::clamp<int>(count, 0, slots); }

/// The search entry of an item whose searched text is its name in the tree.
void FindInNodeName(CKXAuthorDoc& doc, ItemPosition node, int item, const std::string& format,
                    const std::string& label) {
    FindLines(doc, node->Kind, node->RecordIndex, item).AddIfFound(node->Name, format, {label});
}

/// The search entry of an item whose searched text is the Text of its record (a copy fetched
/// through the kind's getter).
template <class R>
void FindInRecordText(CKXAuthorDoc& doc, void (CKXAuthorDoc::*get)(int, R&) const,
                      ItemPosition node, int item, const std::string& format,
                      const std::string& label) {
    R record;
    (doc.*get)(node->RecordIndex, record);
    FindLines(doc, node->Kind, node->RecordIndex, item).AddIfFound(record.Text, format, {label});
}

}  // namespace

bool ContainsCp932Text(std::string_view text, std::string_view part) {
    text = text.substr(0, text.find('\0'));
    for (std::size_t i = 0; i + part.size() <= text.size();) {
        if (text.compare(i, part.size(), part) == 0) return true;
        // The next start is the next character: a two-byte character is passed over whole.
        const bool twoByte =
            IsCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
        i += twoByte ? 2 : 1;
    }
    return false;
}

void FindTextInMaterial(CKXAuthorDoc& doc, std::string text) {
    doc.m_pApp->SetFindText(std::move(text));
    doc.FindTextInItems();
}

void CKXAuthorDoc::InstallFindEntries() {
    if (m_pfnFindText[ITEM_ROOT] != nullptr) return;
    m_pfnFindText.fill(nullptr);
    m_pfnFindText[ITEM_ROOT] = &CKXAuthorDoc::FindTextInRootItem;
    m_pfnFindText[ITEM_UNIT] = &CKXAuthorDoc::FindTextInUnitItem;
    m_pfnFindText[ITEM_QUESTION] = &CKXAuthorDoc::FindTextInQuestionItem;
    m_pfnFindText[ITEM_COMMENT] = &CKXAuthorDoc::FindTextInCommentItem;
    m_pfnFindText[ITEM_SENTENCE] = &CKXAuthorDoc::FindTextInSentenceItem;
    m_pfnFindText[ITEM_ANSWER] = &CKXAuthorDoc::FindTextInAnswerItem;
    m_pfnFindText[ITEM_HINT] = &CKXAuthorDoc::FindTextInHintItem;
    m_pfnFindText[ITEM_HTML] = &CKXAuthorDoc::FindTextInHtmlItem;
    m_pfnFindText[ITEM_LINK] = &CKXAuthorDoc::FindTextInLinkItem;
}

void CKXAuthorDoc::FindTextInItems() {
    InstallFindEntries();
    m_pApp->m_findReport.clear();

    // Every node counts for the positions, also one of a kind that is not searched.
    int item = 0;
    for (ItemPosition p = ItemPosition::Begin(m_items); p.IsNode(); p = p.Next(), ++item) {
        const std::int32_t kind = p->Kind;
        if (kind < 0 || kind >= ITEM_KIND_COUNT || m_pfnFindText[kind] == nullptr) continue;
        (this->*m_pfnFindText[kind])(p, item);
    }

    m_pApp->Host().SendToFrame(WM_KX_SHOW_FIND_REPORT, reinterpret_cast<std::uintptr_t>(this),
                               REPORT_MODE_SHOW);
}

void CKXAuthorDoc::FindTextInRootItem(ItemPosition node, int item) {
    // Lines about the material always point at Root record 0.
    FindLines(*this, ITEM_ROOT, 0, item)
        .AddIfFound(node->Name, FIND_LINE_ROOT, {FIND_LABEL_MATERIAL_NAME});
}

void CKXAuthorDoc::FindTextInUnitItem(ItemPosition node, int item) {
    FindInNodeName(*this, node, item, FIND_LINE_UNIT, FIND_LABEL_UNIT_NAME);
}

void CKXAuthorDoc::FindTextInQuestionItem(ItemPosition node, int item) {
    FindInNodeName(*this, node, item, FIND_LINE_QUESTION, FIND_LABEL_QUESTION_NAME);
}

void CKXAuthorDoc::FindTextInCommentItem(ItemPosition node, int item) {
    FindInRecordText(*this, &CKXAuthorDoc::GetCommentRecord, node, item, FIND_LINE_COMMENT,
                     FIND_LABEL_COMMENT);
}

void CKXAuthorDoc::FindTextInSentenceItem(ItemPosition node, int item) {
    FindInRecordText(*this, &CKXAuthorDoc::GetSentenceRecord, node, item, FIND_LINE_SENTENCE,
                     FIND_LABEL_SENTENCE);
}

void CKXAuthorDoc::FindTextInAnswerItem(ItemPosition node, int item) {
    AnswerRecord record;
    GetAnswerRecord(node->RecordIndex, record);
    FindLines lines(*this, ITEM_ANSWER, node->RecordIndex, item);
    const int candidates = WithinSlots(record.CandidateCount, ANSWER_CANDIDATE_SLOTS);

    // The candidate texts (group 1 of a matching answer).
    for (int i = 0; i < candidates; ++i) {
        lines.AddIfFound(record.CandidateText[i][0], FIND_LINE_ANSWER_CANDIDATE,
                         {FIND_LABEL_CANDIDATE, std::to_string(i + 1)});
    }
    // The further groups of a matching answer, group by group.
    if (record.AnswerKind == ANSWER_MATCHING) {
        const int groups = WithinSlots(record.GroupCount, ANSWER_GROUP_SLOTS);
        for (int g = 1; g < groups; ++g) {
            for (int k = 0; k < candidates; ++k) {
                lines.AddIfFound(record.CandidateText[k][g], FIND_LINE_ANSWER_GROUP,
                                 {std::to_string(g + 1), std::to_string(k + 1)});
            }
        }
    }
    // The comments of the candidates.
    for (int i = 0; i < candidates; ++i) {
        lines.AddIfFound(record.CommentHtml[i], FIND_LINE_ANSWER_CANDIDATE,
                         {FIND_LABEL_CANDIDATE_COMMENT, std::to_string(i + 1)});
    }
}

void CKXAuthorDoc::FindTextInHintItem(ItemPosition node, int item) {
    FindInRecordText(*this, &CKXAuthorDoc::GetHintRecord, node, item, FIND_LINE_HINT,
                     FIND_LABEL_HINT);
}

void CKXAuthorDoc::FindTextInHtmlItem(ItemPosition node, int item) {
    // The fragment only, not the file it was taken from.
    FindInRecordText(*this, &CKXAuthorDoc::GetHtmlRecord, node, item, FIND_LINE_HTML,
                     FIND_LABEL_HTML);
}

void CKXAuthorDoc::FindTextInLinkItem(ItemPosition node, int item) {
    // The link's text only, not its address.
    FindInRecordText(*this, &CKXAuthorDoc::GetLinkRecord, node, item, FIND_LINE_LINK,
                     FIND_LABEL_LINK);
}

}  // namespace kx
