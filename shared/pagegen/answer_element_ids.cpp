// The element ids of an answer on a page, all made from its four-digit answer number, and the
// comments that an answer shows.
#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "document/kx_author_doc.h"

namespace kx {
namespace {

/// Answer numbers run from 1 to this and then start again at 1.
constexpr int kLastAnswerNumber = 9999;

/// "%02d" of an element number.
std::string TwoDigits(int n) {
    // Room for any int with sign and terminator. The width is a minimum, so 100 gives three digits
    // and a longer id.
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

/// The answer number of an id: its characters 10 to 13, whatever its prefix.
std::string_view AnswerNumberOf(std::string_view id) {
    // The start is capped at the id's size because substr throws beyond it; a shorter id gives an
    // empty number. ID_KXA_C_000102 gives 0001.
    return id.substr(std::min(id.size(), HTML_ID_PREFIX_LENGTH), 4);
}

// The two element digits are dropped, so any id of an answer leads to the same result.
std::string DerivedId(const std::string& prefix, std::string_view id) {
    return prefix + std::string(AnswerNumberOf(id));
}

bool IsSingleCommentKind(int kind) {
    return std::find(std::begin(SINGLE_ENTRY_ANSWER_KINDS), std::end(SINGLE_ENTRY_ANSWER_KINDS),
                     kind) != std::end(SINGLE_ENTRY_ANSWER_KINDS);
}

}  // namespace

// Appends to ids without clearing it. Each successful call uses up one answer number, even with a
// count of 0; after a failed allocation the number is kept, but ids already appended remain.
bool CKXAuthorDoc::MakeAnswerElementIds(int count, std::vector<std::string>& ids) {
    char number[16];
    std::snprintf(number, sizeof number, "%04d", m_nAnswerNumber + 1);
    try {
        for (int k = 1; k <= count; ++k) ids.push_back(HTML_ID_PREFIX_S + number + TwoDigits(k));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // After number 9999 the counter goes back to 0, so the next answer gets 0001 again.
    if (++m_nAnswerNumber >= kLastAnswerNumber) m_nAnswerNumber = 0;
    return true;
}

// Swaps the prefix but keeps the answer number and the element digits, so each result matches its
// source by position. The two vectors must differ, because appending to the one being looped over
// would invalidate the loop.
bool CKXAuthorDoc::ConvertElementIds(const std::vector<std::string>& ids,
                                     std::vector<std::string>& out, bool bClick) {
    const std::string& prefix = bClick ? HTML_ID_PREFIX_M : HTML_ID_PREFIX_L;
    try {
        for (const std::string& id : ids) {
            out.push_back(prefix + id.substr(std::min(id.size(), HTML_ID_PREFIX_LENGTH)));
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Numbers the ids from 01 under the answer number of the given id: 0001 and a count of 2 end in
// 000101 and 000102.
bool CKXAuthorDoc::MakeCandidateIds(std::string_view id, int count, std::vector<std::string>& ids) {
    const std::string base = DerivedId(HTML_ID_PREFIX_C, id);
    try {
        for (int k = 1; k <= count; ++k) ids.push_back(base + TwoDigits(k));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

std::string CKXAuthorDoc::ToElementName(std::string_view id) { return DerivedId(HTML_NAME_PREFIX, id); }
std::string CKXAuthorDoc::ToElementIdA(std::string_view id) { return DerivedId(HTML_ID_PREFIX_A, id); }
std::string CKXAuthorDoc::ToElementIdQ(std::string_view id) { return DerivedId(HTML_ID_PREFIX_Q, id); }
std::string CKXAuthorDoc::ToPointElementId(std::string_view id) {
    return DerivedId(HTML_ID_PREFIX_P, id);
}
std::string CKXAuthorDoc::ToElementIdI(std::string_view id) { return DerivedId(HTML_ID_PREFIX_I, id); }

// Empty comments are appended too, so positions keep matching the candidates.
bool CKXAuthorDoc::CollectAnswerComments(const AnswerRecord& record, std::vector<std::string>& out) {
    // Single entry kinds give one comment whatever the candidate count; for others a negative
    // count gives none.
    const int count = IsSingleCommentKind(record.AnswerKind)
                          ? 1
                          : std::clamp(record.CandidateCount, 0, ANSWER_CANDIDATE_SLOTS);
    try {
        for (int k = 0; k < count; ++k) out.push_back(record.CommentHtml[k]);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace kx
