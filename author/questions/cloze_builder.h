// The build of cloze questions from the cloze wizard's data: one question per blank at the
// selected tree item, the text around the blanks as question texts and each blank an answer,
// so that the text reads on through the questions.
#pragma once

#include <string>
#include <string_view>

#include "document/item_node.h"

namespace kx {

class CKXAuthorDoc;

/// The text with space, double quote, ampersand, less-than and greater-than signs replaced by
/// "&nbsp;", "&quot;", "&amp;", "&lt;" and "&gt;"; every other byte, line breaks and two-byte
/// characters included, is kept.
[[nodiscard]] std::string EscapeHtmlChars(std::string_view text);

/// Inserts one Question per blank of the application's cloze data at selected (a Root or Unit:
/// at the end of its subtree, one level below; a Question: behind its subtree, each new
/// question behind the one before), each holding a Sentence with the text before the first
/// blank (first question only, when there is such text), an Answer (combo box with the blank's
/// candidates, those equal to the word marked correct, or free input with the word) and a
/// Sentence with the text up to the next blank. The blanks are taken in text order; blanks that
/// overlap or leave the text are refused with a message and nothing changes. One undo snapshot
/// covers the build; the document is marked modified. The automatic preview is off during the
/// build and as it was before afterwards. lastQuestion = the last new question.
/// 0 when built; 1 when selected is no container or the data were refused.
int InsertClozeQuestions(CKXAuthorDoc& doc, ItemPosition selected, ItemPosition* lastQuestion);

/// "穴埋め項目が重複しているため、問題を作成できません。" (CP932).
[[nodiscard]] std::string ClozeItemsOverlapMessage();

}  // namespace kx
