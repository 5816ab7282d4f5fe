// The comments an answer shows its learner after answering: the HTML composed from each row's
// list of elements (texts, images, links, line breaks), and the edits of that list that keep
// every element's strings with it. Rows are candidates (row 0 is candidate 1); an element's
// strings sit in its kind's slots at its ordinal within that kind.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/answer_record.h"

namespace kx {

/// Most elements of one comment.
inline constexpr int MAX_COMMENT_ELEMENTS = COMMENT_ELEMENT_SLOTS;

/// The comment HTML of a text: every CR LF pair becomes "<br>"; nothing else changes (the
/// author may write HTML into a text).
[[nodiscard]] std::string TextToHtml(std::string_view text);

/// The HTML of the row's comment: its first CommentElementCount elements in order, without
/// anything between them; an unknown kind adds nothing.
[[nodiscard]] std::string ComposeCommentHtml(const AnswerRecord& record, int row);

/// The kind of an element list entry (its name in COMMENT_ELEMENT_KIND_NAMES); -1 when none.
[[nodiscard]] int CommentElementKindOf(std::string_view name);

/// The element names of the row, in position order.
[[nodiscard]] std::vector<std::string> CommentElementNames(const AnswerRecord& record, int row);

/// How many elements above position in names have the same kind as the one at position.
[[nodiscard]] int GetElementOrdinal(const std::vector<std::string>& names, int position);

/// Before the entries at from and to (neighbours) of names change places: when both are of one
/// kind other than a line break, their slots of that kind change places too.
void MoveElementStrings(AnswerRecord& record, int row, const std::vector<std::string>& names, int from, int to);

/// Before the entry at position of names is deleted: the later slots of its kind move down one
/// and the last becomes empty (a line break has no slots).
void DeleteElementStrings(AnswerRecord& record, int row, const std::vector<std::string>& names, int position);

/// The row without elements: count 0, kinds 0, every slot empty.
void ClearElements(AnswerRecord& record, int row);

/// The element list confirmed for the row: its kinds in order and its count; the comment
/// composed again.
void StoreCommentElements(AnswerRecord& record, int row, const std::vector<std::string>& names);

/// Row 0's comment, elements and strings copied into every other row below the candidate count.
void CopyFirstComment(AnswerRecord& record);

/// The text with its trailing white space (spaces, tabs, line ends) removed.
[[nodiscard]] std::string TrimTrailingSpace(std::string_view text);

/// Whether the answer form has one comment for the whole answer, not one per candidate.
[[nodiscard]] bool IsSingleCommentAnswer(int answerKind);

/// How many comment rows the answer uses: one for the forms with a single comment, else the
/// candidate count (0 to 10).
[[nodiscard]] int UsableCommentRows(const AnswerRecord& record);

}  // namespace kx
