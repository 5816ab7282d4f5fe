// The texts of the text search: the line format of each item kind and the label of each field
// that is searched. Each "%d" and "%s" is filled in order by FormatReportText: the item's
// 1-based tree position, the number of items, then the label and candidate numbers. A find line
// has the head of an error line of the same kind. CP932 bytes, converted once from the UTF-8
// literals here.
#pragma once

#include <string>

#include "checks/check_texts.h"
#include "text/cp932.h"

namespace kx {

// ---- Line formats -------------------------------------------------------------------------

inline const std::string& FIND_LINE_ROOT = CHECK_LINE_ROOT;
inline const std::string FIND_LINE_UNIT = Cp932Literal(u8"インデント(ページ: %d/%d): %s");
inline const std::string& FIND_LINE_QUESTION = CHECK_LINE_QUESTION;
inline const std::string FIND_LINE_COMMENT = Cp932Literal(u8"解説(ページ: %d/%d): %s");
inline const std::string FIND_LINE_SENTENCE = Cp932Literal(u8"問題文(ページ: %d/%d): %s");
/// A candidate text or a candidate comment: the label, then the 1-based candidate number.
inline const std::string FIND_LINE_ANSWER_CANDIDATE = Cp932Literal(u8"解答(ページ: %d/%d): %s(%d)");
/// A group text of a matching answer: the 1-based group, then the 1-based candidate number.
inline const std::string FIND_LINE_ANSWER_GROUP =
    Cp932Literal(u8"解答(ページ: %d/%d): グループ%dの解答候補文字列(%d)");
inline const std::string FIND_LINE_HINT = Cp932Literal(u8"ヒント(ページ: %d/%d): %s");
inline const std::string FIND_LINE_HTML = Cp932Literal(u8"HTML(ページ: %d/%d): %s");
inline const std::string FIND_LINE_LINK = Cp932Literal(u8"ハイパーリンク(ページ: %d/%d): %s");

// ---- Field labels ---------------------------------------------------------------------------

inline const std::string FIND_LABEL_MATERIAL_NAME = Cp932Literal(u8"教材名");
inline const std::string FIND_LABEL_UNIT_NAME = Cp932Literal(u8"インデント名");
inline const std::string FIND_LABEL_QUESTION_NAME = Cp932Literal(u8"問題名");
inline const std::string FIND_LABEL_COMMENT = Cp932Literal(u8"解説文");
inline const std::string FIND_LABEL_SENTENCE = Cp932Literal(u8"問題文");
inline const std::string FIND_LABEL_CANDIDATE = Cp932Literal(u8"解答候補文字列");
inline const std::string FIND_LABEL_CANDIDATE_COMMENT = Cp932Literal(u8"解答コメント");
inline const std::string FIND_LABEL_HINT = Cp932Literal(u8"ヒント文");
inline const std::string FIND_LABEL_HTML = Cp932Literal(u8"HTML の内容");
inline const std::string FIND_LABEL_LINK = Cp932Literal(u8"リンク名");

}  // namespace kx
