/*
 * Decides what the answer form may show, accept or put back, working on plain values and an
 * AnswerRecord so that no window is needed. An answer kind selects a layout and a rule for the
 * correct marks; those marks in turn decide which rows can be scored and whose points count toward
 * the 9999 limit. The put-back functions return a replacement value, or nothing when the typed
 * value may stay. Most functions only read their arguments; the candidate-count rule, the paste
 * and the candidate-to-comment step write into the record they are given, and the copy writes into
 * the application's clipboard.
 */
#include "forms/answer_form_rules.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "document/kx_author_app.h"
#include "document/kx_author_doc.h"
#include "document/score_rules.h"
#include "text/cp932.h"

namespace kx {

int AnswerKindAtPosition(int browser, int position) {
    if (browser < 0 || browser >= BROWSER_COUNT || position < 0 || position >= ANSWER_KIND_COUNT) return -1;
    return ANSWER_KINDS_BY_BROWSER[browser][position];
}

// A negative kind is turned away before the search because unused places in a browser's row hold
// -1: searching for -1 would otherwise find such a place and return it as a real position.
int AnswerKindPosition(int browser, int kind) {
    if (browser < 0 || browser >= BROWSER_COUNT || kind < 0) return -1;
    const auto& row = ANSWER_KINDS_BY_BROWSER[browser];
    const auto* found = std::find(std::begin(row), std::end(row), kind);
    return found == std::end(row) ? -1 : static_cast<int>(found - std::begin(row));
}

std::vector<std::string> AnswerKindNames(int browser) {
    std::vector<std::string> names;
    for (int position = 0; position < ANSWER_KIND_COUNT; ++position) {
        const int kind = AnswerKindAtPosition(browser, position);
        // Unused places give -1 and are skipped, so the result can be shorter than the table row:
        // five names for BROWSER_NETSCAPE, nine for BROWSER_IE. The used places come first there,
        // so a name's index is also its list position.
        if (kind >= 0) names.push_back(ANSWER_FORM_NAMES[kind]);
    }
    return names;
}

AnswerKindLayout AnswerLayoutOf(int kind) {
    AnswerKindLayout layout;
    // Outside values leave here with every setting off. The tests below are partly of the form
    // "not this kind", so an unknown kind would otherwise switch on the candidate count and the
    // comments.
    if (kind < 0 || kind >= ANSWER_KIND_COUNT) return layout;
    layout.candidateCount = kind != ANSWER_SUBMIT;
    layout.commentsToggle = kind != ANSWER_HYPERLINK && kind != ANSWER_SUBMIT;
    layout.matchRules = kind == ANSWER_FREE_INPUT || kind == ANSWER_HYPERLINK;
    layout.maxChars = kind == ANSWER_FREE_INPUT || kind == ANSWER_NUMERIC_RANGE;
    layout.hyperlink = kind == ANSWER_HYPERLINK;
    layout.groups = kind == ANSWER_MATCHING;
    layout.textArea = kind == ANSWER_SUBMIT;
    if (kind == ANSWER_CLICK) layout.button = AnswerKindButton::ClickAreas;
    if (kind == ANSWER_ORDER_CHOICE) layout.button = AnswerKindButton::OrderSettings;
    if (kind == ANSWER_MATCHING) layout.button = AnswerKindButton::MatchingSettings;
    return layout;
}

bool IsAllCorrectKind(int kind) {
    return std::find(std::begin(TEXT_ANSWER_KINDS), std::end(TEXT_ANSWER_KINDS), kind) != std::end(TEXT_ANSWER_KINDS);
}

int CandidateCountMax(bool clickImageBound) {
    return clickImageBound ? CANDIDATE_COUNT_MAX_CLICK : CANDIDATE_COUNT_MAX;
}

// The limit depends on the figure: 12 gives 10 without one, 10 gives 9 with one bound, and 0 gives
// 1 in both cases.
std::optional<int> CandidateCountPutBack(int value, bool clickImageBound) {
    const int highest = CandidateCountMax(clickImageBound);
    if (value > highest) return highest;
    if (value < 1) return 1;
    return std::nullopt;
}

// Changes only the correct marks of the record; points, factors and texts stay, so a row that is
// taken out of use keeps them. The count is not limited here: 0 or less leaves no row in use, and
// 10 or more uses them all.
std::array<CandidateRowState, ANSWER_ROWS> ApplyCandidateCountRule(AnswerRecord& record, int kind, int count) {
    std::array<CandidateRowState, ANSWER_ROWS> rows{};
    const bool allCorrect = IsAllCorrectKind(kind);
    const bool noMarks = kind == ANSWER_ORDER_CHOICE || kind == ANSWER_MATCHING;
    for (int i = 0; i < ANSWER_ROWS; ++i) {
        CandidateRowState& row = rows[static_cast<std::size_t>(i)];
        std::int32_t& mark = record.Correct[static_cast<std::size_t>(i)];
        // ANSWER_SUBMIT has no candidates, so none of its rows is in use whatever the count says.
        // The last branch below then clears all its marks without a case of its own.
        row.inUse = i < count && kind != ANSWER_SUBMIT;
        if (allCorrect) {
            mark = i < count ? 1 : 0;
            row.correctEnabled = false;
        } else if (noMarks) {
            mark = 0;
            row.correctEnabled = false;
        } else {
            // A row in use keeps the author's mark. With marks on rows 0, 1, 3 and 4 and a count
            // of 3, rows 0 and 1 stay marked and rows 3 and 4 lose theirs; raising the count again
            // does not bring them back.
            if (!row.inUse) mark = 0;
            row.correctEnabled = row.inUse;
        }
        row.correct = mark != 0;
    }
    return rows;
}

std::optional<int> GroupCountPutBack(int value) {
    if (value > GROUP_COUNT_MAX) return GROUP_COUNT_MAX;
    if (value < GROUP_COUNT_MIN) return GROUP_COUNT_MIN;
    return std::nullopt;
}

// Has a lower limit only: 0 gives 1, while 999 and anything higher is left as it is.
std::optional<int> TextAreaPutBack(int value) {
    if (value < 1) return 1;
    return std::nullopt;
}

bool IsRowScoringEnabled(const AnswerRecord& record, int row, bool autoScore, int scoreUnit) {
    if (row < 0 || row >= ANSWER_ROWS) return false;
    // The unit is compared with 0 and not tested for being positive, because -1 must pass. The
    // row's mark has to be up to date, so the candidate-count rule belongs before this check.
    return !autoScore && scoreUnit != 0 && record.Correct[static_cast<std::size_t>(row)] != 0 &&
           CKXAuthorDoc::IsTextMatchAnswer(record);
}

int SumOtherRowPoints(const AnswerRecord& record, int row) {
    long long total = 0;
    for (int j = 0; j < ANSWER_ROWS; ++j) {
        const auto k = static_cast<std::size_t>(j);
        if (j == row || record.Correct[k] != 1) continue;
        // Each row is cut to whole points before it is added, so fractions of several rows never
        // combine into an extra point.
        total += TruncatedPoints(record.Points[k], record.Factor[k]);
    }
    // The sum is built in 64 bits and then held between 0 and 2^30. That fits an int and is still
    // far above the 9999 limit, so a huge total is refused rather than wrapping round to a small
    // one.
    return static_cast<int>(std::clamp<long long>(total, 0, 1LL << 30));
}

// The typed score stands in for the row's stored one, which the sum leaves out. With two other
// rows of 4000 points and a factor of 1.0, 1999 gives 9999 and is accepted, while 2000 gives 10000
// and is refused.
bool IsRowScoreRefused(const AnswerRecord& record, int row, std::int32_t score) {
    if (row < 0 || row >= ANSWER_ROWS) return false;
    const long long own = TruncatedPoints(score, record.Factor[static_cast<std::size_t>(row)]);
    return SumOtherRowPoints(record, row) + own > ANSWER_POINTS_MAX;
}

// Mirror of the score check: here the stored points are kept and the factor is the new value. With
// 9000 points elsewhere and 10 in this row, a factor of 100.0 reaches 10000 and is refused.
bool IsRowFactorRefused(const AnswerRecord& record, int row, double factor) {
    if (row < 0 || row >= ANSWER_ROWS) return false;
    const long long own = TruncatedPoints(record.Points[static_cast<std::size_t>(row)], factor);
    return SumOtherRowPoints(record, row) + own > ANSWER_POINTS_MAX;
}

bool IsCorrectMarkRefused(int markedInMaterial) { return markedInMaterial > MATERIAL_CORRECT_MARKS_MAX; }

std::string PackedDecimalText(std::int32_t packed) {
    char buffer[32];
    // The upper 16 bits are the whole part and the lower 16 the hundredths, padded to two digits:
    // 0x10000 gives "1.00" and 0x10005 gives "1.05".
    std::snprintf(buffer, sizeof buffer, "%d.%02d", (packed >> 16) & 0xFFFF, packed & 0xFFFF);
    return buffer;
}

std::string ClickAreaText(const AreaRect& area) {
    // An area whose right or bottom edge does not lie beyond its left or top edge counts as not
    // set, which includes the all-zero rectangle.
    if (area.right - area.left <= 0 || area.bottom - area.top <= 0) return {};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d,%d,%d,%d", area.left, area.top, area.right, area.bottom);
    return buffer;
}

std::optional<std::string> ClickFigureRefusal(std::string_view path) {
    const std::string ext = CKXAuthorApp::GetExtension(path);
    if (ext.empty()) return Cp932Literal(u8"図のプロパティ ページに画像ファイル名が入力されていません。");
    // The extension includes its dot, and only the first two letters after it are compared, in
    // either case: .jpg, .JPEG and .Jpe pass. The length test comes first so that a short one such
    // as .j is not read past its end.
    const bool jpeg = ext.size() >= 3 && ext[0] == '.' && (ext[1] == 'j' || ext[1] == 'J') &&
                      (ext[2] == 'p' || ext[2] == 'P');
    if (!jpeg) return Cp932Literal(u8"クリック解答にできるのはJPEG形式のファイルのみです。");
    return std::nullopt;
}

bool AnyCommentText(const AnswerRecord& record) {
    return std::any_of(record.CommentHtml.begin(), record.CommentHtml.end(),
                       [](const std::string& text) { return !text.empty(); });
}

// The element counts lie in a separate member of the application, beside the clip. They must be
// copied and pasted together with it, or the counts would describe other elements.
void CopyAnswerComments(const AnswerRecord& record, CKXAuthorApp& app) {
    CopiedAnswerComments& clip = app.m_copiedComments;
    clip.Html = record.CommentHtml;
    clip.ElementKinds = record.CommentElementKinds;
    clip.Texts = record.CommentTexts;
    clip.Images = record.CommentImages;
    clip.LinkNames = record.CommentLinkNames;
    clip.LinkUrls = record.CommentLinkUrls;
    app.m_copiedCommentCounts = record.CommentElementCount;
}

// Replaces the comments of all ten rows, so an empty row in the clipboard also empties the row in
// the record. Switches such as CommentsEnabled are left as they were.
void PasteAnswerComments(AnswerRecord& record, const CKXAuthorApp& app) {
    const CopiedAnswerComments& clip = app.m_copiedComments;
    record.CommentHtml = clip.Html;
    record.CommentElementKinds = clip.ElementKinds;
    record.CommentTexts = clip.Texts;
    record.CommentImages = clip.Images;
    record.CommentLinkNames = clip.LinkNames;
    record.CommentLinkUrls = clip.LinkUrls;
    record.CommentElementCount = app.m_copiedCommentCounts;
}

void CandidatesToComments(AnswerRecord& record, const std::array<std::string, ANSWER_ROWS>& candidates) {
    for (std::size_t i = 0; i < ANSWER_ROWS; ++i) {
        record.CommentHtml[i] = candidates[i];
        // Every row gets one element, even when its candidate is empty. Only element 0 is
        // rewritten; later slots keep their old contents and lie beyond the count of 1.
        record.CommentElementCount[i] = 1;
        record.CommentElementKinds[i][0] = COMMENT_ELEMENT_TEXT;
        record.CommentTexts[i][0] = candidates[i];
    }
}

}  // namespace kx
