/*
 * Keeps the comment of an answer's candidate both as a list of elements and as the HTML composed
 * from it. Elements carry no link to their strings: the n-th element of a kind uses slot n of that
 * kind's arrays, so the order of the kinds decides which string belongs where. A change of order
 * or a deletion must therefore shift the strings too, and they must be in their final slots when
 * StoreCommentElements writes the kinds and composes the HTML.
 */
#include "forms/answer_comment_rules.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "constants/find_index.h"
#include "constants/kx_constants.h"

namespace kx {
namespace {

constexpr int KIND_COUNT = static_cast<int>(std::size(COMMENT_ELEMENT_KIND_NAMES));

bool ValidRow(int row) { return row >= 0 && row < ANSWER_CANDIDATE_SLOTS; }

/// The slot arrays that hold the strings of an element of kind (none for a line break).
std::vector<CommentElementTexts*> SlotsOfKind(AnswerRecord& record, int kind) {
    switch (kind) {
        case COMMENT_ELEMENT_TEXT: return {&record.CommentTexts};
        case COMMENT_ELEMENT_IMAGE: return {&record.CommentImages};
        // A link uses the same slot in both arrays, so callers loop over the whole list to keep
        // name and URL together.
        case COMMENT_ELEMENT_LINK: return {&record.CommentLinkNames, &record.CommentLinkUrls};
        default: return {};
    }
}

// An ordinal without a slot reads as an empty string, static so that the returned reference stays
// valid. The row is not checked here; callers do that first.
const std::string& Slot(const CommentElementTexts& texts, int row, int ordinal) {
    static const std::string empty;
    if (ordinal < 0 || ordinal >= COMMENT_ELEMENT_SLOTS) return empty;
    return texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(ordinal)];
}

}  // namespace

std::string TextToHtml(std::string_view text) {
    std::string html;
    html.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the pair CR LF becomes a break, "a\r\nb" giving "a<br>b"; a lone CR or LF is copied
        // as it is.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            html += "<br>";
            ++i;
        } else {
            html += text[i];
        }
    }
    return html;
}

std::string ComposeCommentHtml(const AnswerRecord& record, int row) {
    if (!ValidRow(row)) return {};
    const auto r = static_cast<std::size_t>(row);
    const int count = std::clamp(record.CommentElementCount[r], 0, MAX_COMMENT_ELEMENTS);
    // One counter per kind, giving each element its slot. For text, image, text the two texts read
    // slots 0 and 1 and the image reads slot 0 of its own array. KIND_COUNT must not exceed the
    // size of this array.
    std::array<int, 4> ordinals{};
    std::string html;
    for (int p = 0; p < count; ++p) {
        const int kind = record.CommentElementKinds[r][static_cast<std::size_t>(p)];
        // An unknown kind adds nothing to the HTML and uses up no slot.
        if (kind < 0 || kind >= KIND_COUNT) continue;
        const int k = ordinals[static_cast<std::size_t>(kind)]++;
        switch (kind) {
            case COMMENT_ELEMENT_TEXT: html += TextToHtml(Slot(record.CommentTexts, row, k)); break;
            case COMMENT_ELEMENT_IMAGE:
                html += "<img border=\"0\" src=\"" + Slot(record.CommentImages, row, k) + "\">";
                break;
            case COMMENT_ELEMENT_LINK:
                html += "<a href=\"" + Slot(record.CommentLinkUrls, row, k) + "\" target=\"_blank\">" +
                        Slot(record.CommentLinkNames, row, k) + "</a>";
                break;
            default: html += "<br>"; break;
        }
    }
    return html;
}

int CommentElementKindOf(std::string_view name) {
    return FindIndexString(COMMENT_ELEMENT_KIND_NAMES, KIND_COUNT, name);
}

std::vector<std::string> CommentElementNames(const AnswerRecord& record, int row) {
    std::vector<std::string> names;
    if (!ValidRow(row)) return names;
    const auto r = static_cast<std::size_t>(row);
    const int count = std::clamp(record.CommentElementCount[r], 0, MAX_COMMENT_ELEMENTS);
    for (int p = 0; p < count; ++p) {
        const int kind = record.CommentElementKinds[r][static_cast<std::size_t>(p)];
        // An unknown kind still gets an entry, an empty name, so that positions in the list match
        // those in the record.
        names.push_back(kind >= 0 && kind < KIND_COUNT ? COMMENT_ELEMENT_KIND_NAMES[kind] : std::string());
    }
    return names;
}

// Counts the equal names before position: in text, image, text, position 2 gives 1. A position
// outside the list gives 0, the same as the first of a kind.
int GetElementOrdinal(const std::vector<std::string>& names, int position) {
    if (position < 0 || position >= static_cast<int>(names.size())) return 0;
    const std::string& name = names[static_cast<std::size_t>(position)];
    return static_cast<int>(std::count(names.begin(), names.begin() + position, name));
}

// Swaps two neighbouring strings of one kind. With names text, link, link and a move from 2 to 1,
// upper is 0, so slots 0 and 1 change places in both link arrays. Passing an element of another
// kind needs no swap, as the order within each kind stays the same.
void MoveElementStrings(AnswerRecord& record, int row, const std::vector<std::string>& names, int from, int to) {
    const int size = static_cast<int>(names.size());
    if (!ValidRow(row) || from < 0 || to < 0 || from >= size || to >= size || from == to) return;
    const int kind = CommentElementKindOf(names[static_cast<std::size_t>(from)]);
    if (kind < 0 || kind == COMMENT_ELEMENT_BREAK || names[static_cast<std::size_t>(from)] != names[static_cast<std::size_t>(to)]) {
        return;
    }
    const int upper = GetElementOrdinal(names, std::min(from, to));
    if (upper + 1 >= COMMENT_ELEMENT_SLOTS) return;
    for (CommentElementTexts* texts : SlotsOfKind(record, kind)) {
        auto& slots = (*texts)[static_cast<std::size_t>(row)];
        std::swap(slots[static_cast<std::size_t>(upper)], slots[static_cast<std::size_t>(upper + 1)]);
    }
}

// The names must still include the element being deleted, as its kind and slot are worked out from
// them. A line break or an unknown name has no slot arrays, so nothing is shifted.
void DeleteElementStrings(AnswerRecord& record, int row, const std::vector<std::string>& names, int position) {
    if (!ValidRow(row) || position < 0 || position >= static_cast<int>(names.size())) return;
    const int kind = CommentElementKindOf(names[static_cast<std::size_t>(position)]);
    const int k = GetElementOrdinal(names, position);
    if (k >= COMMENT_ELEMENT_SLOTS) return;
    for (CommentElementTexts* texts : SlotsOfKind(record, kind)) {
        auto& slots = (*texts)[static_cast<std::size_t>(row)];
        // Later strings of the kind move down one slot, matching the ordinals their elements will
        // have after the deletion. The last slot is then cleared, because a moved-from string has
        // no defined content.
        std::move(slots.begin() + k + 1, slots.end(), slots.begin() + k);
        slots.back().clear();
    }
}

void ClearElements(AnswerRecord& record, int row) {
    if (!ValidRow(row)) return;
    const auto r = static_cast<std::size_t>(row);
    record.CommentElementCount[r] = 0;
    record.CommentElementKinds[r].fill(0);
    for (CommentElementTexts* texts :
         {&record.CommentTexts, &record.CommentImages, &record.CommentLinkNames, &record.CommentLinkUrls}) {
        for (std::string& slot : (*texts)[r]) slot.clear();
    }
}

// Names beyond MAX_COMMENT_ELEMENTS are dropped, and a name whose lookup gives a negative index is
// stored as kind 0.
void StoreCommentElements(AnswerRecord& record, int row, const std::vector<std::string>& names) {
    if (!ValidRow(row)) return;
    const auto r = static_cast<std::size_t>(row);
    const int count = std::min(static_cast<int>(names.size()), MAX_COMMENT_ELEMENTS);
    for (int p = 0; p < count; ++p) {
        record.CommentElementKinds[r][static_cast<std::size_t>(p)] =
            std::max(0, CommentElementKindOf(names[static_cast<std::size_t>(p)]));
    }
    // Count and kinds must be set before the HTML is composed, since ComposeCommentHtml reads both
    // from the record.
    record.CommentElementCount[r] = count;
    record.CommentHtml[r] = ComposeCommentHtml(record, row);
}

// Overwrites rows 1 up to the candidate count with row 0; with fewer than two candidates nothing
// changes.
void CopyFirstComment(AnswerRecord& record) {
    const int rows = std::clamp(record.CandidateCount, 0, ANSWER_CANDIDATE_SLOTS);
    for (std::size_t r = 1; r < static_cast<std::size_t>(rows); ++r) {
        record.CommentHtml[r] = record.CommentHtml[0];
        record.CommentElementCount[r] = record.CommentElementCount[0];
        record.CommentElementKinds[r] = record.CommentElementKinds[0];
        for (CommentElementTexts* texts :
             {&record.CommentTexts, &record.CommentImages, &record.CommentLinkNames, &record.CommentLinkUrls}) {
            (*texts)[r] = (*texts)[0];
        }
    }
    // Runs after the elements are copied, so these rows end up with HTML composed from their own
    // copies; row 0 keeps its HTML.
    for (int r = 1; r < rows; ++r) record.CommentHtml[static_cast<std::size_t>(r)] = ComposeCommentHtml(record, r);
}

// Leading blanks stay, and a text of nothing but white space becomes empty.
std::string TrimTrailingSpace(std::string_view text) {
    const std::size_t end = text.find_last_not_of(" \t\r\n\v\f");
    return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

bool IsSingleCommentAnswer(int answerKind) {
    return FindIndexInt(SINGLE_ENTRY_ANSWER_KINDS, static_cast<int>(std::size(SINGLE_ENTRY_ANSWER_KINDS)), answerKind) >= 0;
}

// A single-comment kind has one row whatever its candidate count says; for other kinds the result
// may be 0.
int UsableCommentRows(const AnswerRecord& record) {
    if (IsSingleCommentAnswer(record.AnswerKind)) return 1;
    return std::clamp(record.CandidateCount, 0, ANSWER_CANDIDATE_SLOTS);
}

}  // namespace kx
