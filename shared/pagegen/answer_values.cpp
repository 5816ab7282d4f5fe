// The answer values of an answer's key: the candidate texts, the hidden numbers of the correct
// candidates, and the character codes of correct texts, orders and combinations. Every key
// value takes the page's next value position.
#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "document/kx_author_doc.h"
#include "pagegen/html_template_writer.h"

namespace kx {
namespace {

// Goes into the key as plain text, neither hidden nor turned into character codes.
constexpr std::string_view kSubmitValue = "dummy";

// Decides the form of the key values: character codes of the texts for these kinds, hidden
// candidate numbers for the others.
bool IsTextKeyKind(int kind) {
    return std::find(std::begin(TEXT_ANSWER_KINDS), std::end(TEXT_ANSWER_KINDS), kind) !=
           std::end(TEXT_ANSWER_KINDS);
}

// Stored counts may exceed the record's arrays or be negative; the clamp keeps the loops below
// inside them.
int Slots(int count, int slots) { return std::clamp(count, 0, slots); }

}  // namespace

// Appends to out without clearing it. With bCorrectOnly false it gives plain texts for the
// controls and takes no positions, except for a submit answer, which ignores the flag. After a
// false return, out and the count may already have grown.
bool CKXAuthorDoc::CollectAnswerValues(const AnswerRecord& record, std::vector<std::string>& out,
                                       bool bCorrectOnly, int group) {
    try {
        if (record.AnswerKind == ANSWER_SUBMIT) {
            ++m_nAnswerValueCount;
            out.emplace_back(kSubmitValue);
            return true;
        }
        const bool text = IsTextKeyKind(record.AnswerKind);
        const int part = std::clamp(group, 0, ANSWER_GROUP_SLOTS - 1);
        bool hidden = false;
        for (int k = 0; k < Slots(record.CandidateCount, ANSWER_CANDIDATE_SLOTS); ++k) {
            if (bCorrectOnly && record.Correct[k] == 0) continue;
            const std::string& candidate = record.CandidateText[k][part].str();
            if (!bCorrectOnly) {
                out.push_back(candidate);
                continue;
            }
            // The next free position, so 3 after two values, unless a fixed one is set. Revealing
            // the number needs this same position.
            const int position = m_fixedValuePosition.value_or(m_nAnswerValueCount + 1);
            if (text) {
                out.push_back(CHtmlTemplateWriter::EncodeCharCodes(candidate, true));
            } else {
                out.push_back(CHtmlTemplateWriter::HideNumberInRandomDigits(k + 1, position));
                // Kept for the first hidden value only; the later ones of this answer follow it
                // one by one unless the position is fixed.
                if (!hidden) m_nFirstHiddenValue = position;
                hidden = true;
            }
            ++m_nAnswerValueCount;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// An empty combination still gives a value, an empty one, and takes its position.
bool CKXAuthorDoc::CollectMatchingValues(const AnswerRecord& record, std::vector<std::string>& out) {
    try {
        for (int i = 0; i < Slots(record.MatchComboCount, MATCH_COMBO_SLOTS); ++i) {
            out.push_back(CHtmlTemplateWriter::EncodeCharCodes(record.MatchCombos[i].str(), true));
            ++m_nAnswerValueCount;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Positions 2, 3, 1 become "020301" and then the codes "48,50,48,51,48,49".
bool CKXAuthorDoc::CollectOrderValues(const AnswerRecord& record, std::vector<std::string>& out) {
    try {
        for (int i = 0; i < Slots(record.OrderAnswerCount, ORDER_ANSWER_SLOTS); ++i) {
            std::string order;
            for (int j = 0; j < Slots(record.CandidateCount, ORDER_POSITION_SLOTS); ++j) {
                char position[16];
                // Two digits per position keep the order readable without separators once a
                // position reaches 10.
                std::snprintf(position, sizeof position, "%02d", record.OrderPositions[i][j]);
                order += position;
            }
            out.push_back(CHtmlTemplateWriter::EncodeCharCodes(order, true));
            ++m_nAnswerValueCount;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace kx
