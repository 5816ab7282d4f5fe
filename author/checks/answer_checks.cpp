// The input check of an Answer item: candidates present and well formed, correct answers
// marked, points where points are given per answer, room for typed answers, and the settings
// of each answer form complete.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "checks/check_texts.h"
#include "checks/numeric_range.h"
#include "checks/report_line.h"
#include "constants/find_index.h"
#include "document/kx_author_doc.h"
#include "pagegen/page_text.h"

namespace kx {
namespace {

/// The text of a candidate row (its first group; the matching form uses all three).
std::string_view CandidateText(const AnswerRecord& answer, int row, int group = 0) {
    return answer.CandidateText[row][group];
}

/// The rows in use: CandidateCount brought into the ten rows a record has.
int RowsInUse(const AnswerRecord& answer) {
    return std::clamp(answer.CandidateCount, 0, ANSWER_CANDIDATE_SLOTS);
}

bool IsOneOf(std::int32_t kind, std::initializer_list<std::int32_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

/// The room a free-input answer needs: the sum of the candidates' byte lengths when every
/// candidate must be contained, else the longest candidate.
int NeededFreeInputChars(const AnswerRecord& answer) {
    int sum = 0;
    int longest = 0;
    for (int row = 0; row < RowsInUse(answer); ++row) {
        const int length = static_cast<int>(CandidateText(answer, row).size());
        sum += length;
        longest = std::max(longest, length);
    }
    return answer.MatchContainsAll == 1 ? sum : longest;
}

/// True when the answer's comments are switched on but none is written: the forms with one
/// comment look at the first, the others at the comment of every row in use.
bool HasNoComment(const AnswerRecord& answer) {
    const bool singleComment = FindIndexInt(SINGLE_ENTRY_ANSWER_KINDS,
                                            static_cast<int>(std::size(SINGLE_ENTRY_ANSWER_KINDS)),
                                            answer.AnswerKind) >= 0;
    if (singleComment) return answer.CommentHtml[0].empty();
    for (int row = 0; row < RowsInUse(answer); ++row) {
        if (!answer.CommentHtml[row].empty()) return false;
    }
    return true;
}

}  // namespace

void CKXAuthorDoc::CheckAnswerItem(ItemPosition node, int item, int bP2P, int) {
    AnswerRecord answer;
    GetAnswerRecord(node->RecordIndex, answer);
    RootRecord root0;
    GetRootRecord(0, root0);
    const int scoreUnit = GetQuestionScoreUnit(node);
    const std::int32_t kind = answer.AnswerKind;
    const int rows = RowsInUse(answer);
    ItemReportLines lines(m_pApp->m_errorReport, ITEM_ANSWER, node->RecordIndex, item,
                          m_items.size());

    bool blank = false;
    int correct = 0;
    int scored = 0;
    for (int row = 0; row < rows; ++row) {
        if (TrimTrailingSpace(CandidateText(answer, row)).empty()) blank = true;
        if (answer.Correct[row] == 1) {
            ++correct;
            if (answer.Points[row] > 0) ++scored;
        }
    }
    const bool openScoreLink =
        kind == ANSWER_HYPERLINK && answer.LinkOutputKind == LINK_OUTPUT_SCORE;
    const bool pointsPerAnswer = root0.AutoScore != 1 && scoreUnit == 1;

    if (answer.CandidateCount < 0) {
        lines.Add(CHECK_LINE_ANSWER, {MSG_CHECK_CANDIDATE_COUNT_TOO_SMALL});
    }
    if (blank && !IsOneOf(kind, {ANSWER_MATCHING, ANSWER_SUBMIT}) && !openScoreLink) {
        lines.Add(CHECK_LINE_ANSWER, {MSG_CHECK_BLANK_CANDIDATE});
    }
    if (correct == 0 && !IsOneOf(kind, {ANSWER_ORDER_CHOICE, ANSWER_SUBMIT, ANSWER_MATCHING})) {
        lines.Add(CHECK_LINE_ANSWER, {MSG_CHECK_NO_CORRECT_MARK});
    }
    if (pointsPerAnswer && !IsTextMatchAnswer(answer)) {
        lines.Add(CHECK_LINE_ANSWER, {MSG_CHECK_NO_ANSWER_SCORING});
    }
    if (pointsPerAnswer && scored < correct) {
        lines.Add(CHECK_LINE_ANSWER, {MSG_CHECK_NO_ANSWER_SCORE});
    }

    const bool bothMatchRules = answer.MatchContainsAll == 1 && answer.MatchExact == 1;
    switch (kind) {
        case ANSWER_FREE_INPUT: {
            const int needed = NeededFreeInputChars(answer);
            if (answer.MaxChars == 0 || answer.MaxChars < needed) {
                lines.Add(CHECK_LINE_ANSWER_AT_LEAST,
                          {MSG_CHECK_MAX_CHARS_TOO_SMALL, std::to_string(needed)});
            }
            if (bothMatchRules) lines.Add(CHECK_LINE_ANSWER, {MSG_CHECK_MATCH_RULES_CONFLICT});
            break;
        }
        case ANSWER_CLICK:
            // Area numbers separated by commas; the first bad candidate is reported alone.
            for (int row = 0; row < rows; ++row) {
                if (CandidateText(answer, row).find_first_not_of("1234567890,") !=
                    std::string_view::npos) {
                    lines.Add(CHECK_LINE_ANSWER, {MSG_CHECK_BAD_CLICK_CANDIDATE});
                    break;
                }
            }
            break;
        case ANSWER_HYPERLINK:
            if (answer.LinkName.empty()) lines.Add(CHECK_LINE_ANSWER, {MSG_CHECK_NO_LINK_NAME});
            if (answer.LinkUrl.empty()) lines.Add(CHECK_LINE_ANSWER, {MSG_CHECK_NO_LINK_URL});
            if (answer.LinkOutputFile.empty()) {
                lines.Add(CHECK_LINE_ANSWER, {MSG_CHECK_NO_OUTPUT_FILE});
            }
            if (bothMatchRules) lines.Add(CHECK_LINE_ANSWER, {MSG_CHECK_MATCH_RULES_CONFLICT});
            break;
        case ANSWER_NUMERIC_RANGE: {
            std::vector<std::string> candidates;
            for (int row = 0; row < rows; ++row) {
                candidates.emplace_back(CandidateText(answer, row));
            }
            const RangeParseResult ranges = ParseRangeCandidates(candidates);
            if (ranges.failed) {
                lines.Add(CHECK_LINE_ANSWER_DETAIL, {MSG_CHECK_BAD_RANGE, ranges.detail});
            }
            // The bounds parsed before a failure still count for the room and the overlap.
            if (answer.MaxChars == 0 || answer.MaxChars < ranges.longestPart) {
                lines.Add(CHECK_LINE_ANSWER_AT_LEAST,
                          {MSG_CHECK_MAX_CHARS_TOO_SMALL, std::to_string(ranges.longestPart)});
            }
            if (!AreRangesSeparate(ranges.lower, ranges.upper)) {
                lines.Add(CHECK_LINE_ANSWER, {MSG_CHECK_RANGES_OVERLAP});
            }
            break;
        }
        case ANSWER_ORDER_CHOICE: {
            const int orders = std::min(answer.OrderAnswerCount, ORDER_ANSWER_SLOTS);
            for (int order = 0; order < orders; ++order) {
                const auto& positions = answer.OrderPositions[order];
                const auto used = positions.begin() + std::min(rows, ORDER_POSITION_SLOTS);
                if (std::find(positions.begin(), used, 0) != used) {
                    lines.Add(CHECK_LINE_ORDER_INCOMPLETE, {std::to_string(order + 1)});
                }
            }
            if (answer.OrderConnective.empty()) {
                lines.Add(CHECK_LINE_ANSWER, {MSG_CHECK_NO_ORDER_CONNECTIVE});
            }
            break;
        }
        case ANSWER_MATCHING: {
            if (answer.MatchComboCount < 1) {
                lines.Add(CHECK_LINE_ANSWER, {MSG_CHECK_NO_MATCH_COMBO});
            }
            const int groups = std::min(answer.GroupCount, ANSWER_GROUP_SLOTS);
            for (int group = 0; group < groups; ++group) {
                bool empty = true;
                for (int row = 0; row < rows && empty; ++row) {
                    empty = TrimTrailingSpace(CandidateText(answer, row, group)).empty();
                }
                if (empty) lines.Add(CHECK_LINE_GROUP_EMPTY, {std::to_string(group + 1)});
            }
            break;
        }
        case ANSWER_SUBMIT:
            if (answer.MaxChars == 0) lines.Add(CHECK_LINE_ANSWER, {MSG_CHECK_MAX_CHARS_TOO_SMALL});
            if (root0.ScormEnabled == 0 && !bP2P) {
                lines.Add(CHECK_LINE_ANSWER, {MSG_CHECK_SUBMIT_WITHOUT_SCORM});
            }
            break;
        default:
            break;
    }

    if (answer.CommentsEnabled == 1 && HasNoComment(answer)) {
        lines.Add(CHECK_LINE_ANSWER, {MSG_CHECK_NO_COMMENT});
    }
}

}  // namespace kx
