// The rules of the answer form that need no window: the control ids of its candidate rows, the
// controls each answer kind uses, the candidate-count rule with the correct marks it forces, the
// limits of the scores, factors and counts, the click areas and the candidate and comment
// clipboard of the application.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "constants/kx_constants.h"
#include "document/answer_record.h"
#include "document/app_state_types.h"

namespace kx {

class CKXAuthorApp;

// ---- Control ids of the ten candidate rows, in row order ------------------------------------

inline constexpr int ANSWER_ROWS = ANSWER_CANDIDATE_SLOTS;
inline constexpr int ANSWER_ROW_CORRECT_IDS[ANSWER_ROWS] = {1064, 1065, 1066, 1067, 1068,
                                                            1069, 1070, 1071, 1072, 1073};
inline constexpr int ANSWER_ROW_LABEL_IDS[ANSWER_ROWS] = {1086, 1087, 1088, 1089, 1090,
                                                          1091, 1092, 1093, 1094, 1095};
inline constexpr int ANSWER_ROW_CANDIDATE_IDS[ANSWER_ROWS] = {1046, 1047, 1048, 1049, 1050,
                                                              1051, 1052, 1053, 1054, 1055};
inline constexpr int ANSWER_ROW_SCORE_IDS[ANSWER_ROWS] = {1180, 1181, 1182, 1183, 1184,
                                                          1185, 1186, 1187, 1188, 1189};
inline constexpr int ANSWER_ROW_SCORE_SPIN_IDS[ANSWER_ROWS] = {1190, 1021, 1022, 1023, 1024,
                                                               1025, 1026, 1027, 1028, 1029};
inline constexpr int ANSWER_ROW_TIMES_IDS[ANSWER_ROWS] = {1214, 1215, 1216, 1217, 1218,
                                                          1219, 1220, 1221, 1222, 1223};
inline constexpr int ANSWER_ROW_FACTOR_IDS[ANSWER_ROWS] = {1192, 1196, 1198, 1200, 1202,
                                                           1204, 1206, 1208, 1210, 1212};
inline constexpr int ANSWER_ROW_EQUALS_IDS[ANSWER_ROWS] = {1224, 1225, 1226, 1227, 1228,
                                                           1229, 1230, 1231, 1232, 1233};
inline constexpr int ANSWER_ROW_PRODUCT_IDS[ANSWER_ROWS] = {1193, 1197, 1199, 1201, 1203,
                                                            1205, 1207, 1209, 1211, 1213};

// ---- Limits ------------------------------------------------------------------------------------

/// A candidate text part keeps 255 bytes; link name, URL and output file 259.
inline constexpr std::size_t CANDIDATE_FIELD_SIZE = 256;
inline constexpr int CANDIDATE_COUNT_MAX = 10;
/// While the question's figure serves the click answer, one row less.
inline constexpr int CANDIDATE_COUNT_MAX_CLICK = 9;
inline constexpr int MAX_CHARS_MAX = 999;
inline constexpr int GROUP_COUNT_MIN = 2;
inline constexpr int GROUP_COUNT_MAX = 3;
inline constexpr int TEXT_AREA_MAX = 999;
inline constexpr int ANSWER_SCORE_MAX = 9999;
/// The points of one answer's correct rows together.
inline constexpr int ANSWER_POINTS_MAX = 9999;
/// Correct marks of the whole material beyond which no further mark is taken.
inline constexpr int MATERIAL_CORRECT_MARKS_MAX = 900;

// ---- Answer kinds per browser --------------------------------------------------------------------

/// The answer kind at position of the answer-kind list of browser; -1 for none.
[[nodiscard]] int AnswerKindAtPosition(int browser, int position);
/// The position of kind in the answer-kind list of browser; -1 when the browser lacks it.
[[nodiscard]] int AnswerKindPosition(int browser, int kind);
/// The names the answer-kind list of browser shows, in list order (CP932).
[[nodiscard]] std::vector<std::string> AnswerKindNames(int browser);

// ---- The controls of each kind -------------------------------------------------------------------

/// The button that only one kind shows.
enum class AnswerKindButton { None, ClickAreas, OrderSettings, MatchingSettings };

/// Which settings an answer kind enables.
struct AnswerKindLayout {
    bool matchRules = false;      ///< 1058, 1057, 1059
    bool maxChars = false;        ///< 1016 with its spin
    bool hyperlink = false;       ///< 1044, 1045, 1056, 1085, 1111, 1112
    bool candidateCount = false;  ///< 1018 with its spin
    bool groups = false;          ///< 1033 with its spin
    bool textArea = false;        ///< 1020, 1031 with their spins
    bool commentsToggle = false;  ///< 1135 (1136 follows it while the comments are on)
    AnswerKindButton button = AnswerKindButton::None;
};

/// The layout of kind; everything off for a value outside the nine kinds.
[[nodiscard]] AnswerKindLayout AnswerLayoutOf(int kind);

/// True for the kinds in which every candidate in use is correct.
[[nodiscard]] bool IsAllCorrectKind(int kind);

// ---- Candidate count -------------------------------------------------------------------------------

/// The highest candidate count: 9 while a click figure is bound, else 10.
[[nodiscard]] int CandidateCountMax(bool clickImageBound);
/// The count the edit must show instead of value (1 below 1, the highest above it); none when
/// value is in range.
[[nodiscard]] std::optional<int> CandidateCountPutBack(int value, bool clickImageBound);

/// The state of one candidate row after the candidate-count rule.
struct CandidateRowState {
    bool inUse = false;           ///< edit and number label enabled
    bool correct = false;         ///< the correct box shows a mark
    bool correctEnabled = false;  ///< the author may set the mark
};

/// Applies the candidate-count rule of kind to the correct marks of record (rows past count and
/// the rows of kinds without marks lose theirs, the rows of the all-correct kinds are marked) and
/// answers the state of the ten rows. count is the stored candidate count.
std::array<CandidateRowState, ANSWER_ROWS> ApplyCandidateCountRule(AnswerRecord& record, int kind, int count);

// ---- Other counts --------------------------------------------------------------------------------

/// The group count the edit must show instead of value (2 below 2, 3 above 3); none in range.
[[nodiscard]] std::optional<int> GroupCountPutBack(int value);
/// The text-area size the edit must show instead of value (1 below 1); none in range.
[[nodiscard]] std::optional<int> TextAreaPutBack(int value);

// ---- Scores ----------------------------------------------------------------------------------------

/// Whether a row's score controls are enabled: no automatic allocation, the question scored per
/// answer (scoreUnit not 0; -1 for an answer outside a question counts as set), the row marked
/// correct and an answer that is judged by one text.
[[nodiscard]] bool IsRowScoringEnabled(const AnswerRecord& record, int row, bool autoScore, int scoreUnit);
/// The points of the correct rows other than row.
[[nodiscard]] int SumOtherRowPoints(const AnswerRecord& record, int row);
/// True when score typed into row would lift the answer's points above 9999 (with the stored
/// factor of the row, marked or not).
[[nodiscard]] bool IsRowScoreRefused(const AnswerRecord& record, int row, std::int32_t score);
/// True when factor typed into row would lift the answer's points above 9999.
[[nodiscard]] bool IsRowFactorRefused(const AnswerRecord& record, int row, double factor);
/// True when a new correct mark must be refused: the material already holds more than 900.
[[nodiscard]] bool IsCorrectMarkRefused(int markedInMaterial);

/// The packed value of the put-back of a refused factor: 1.00 (integer part high, hundredths low).
inline constexpr std::int32_t FACTOR_PUT_BACK = 0x10000;
/// "%d.%02d" of a packed put-back value.
[[nodiscard]] std::string PackedDecimalText(std::int32_t packed);

// ---- Click areas ------------------------------------------------------------------------------------

/// The text of a click area ("%d,%d,%d,%d"); empty for an area without width or height.
[[nodiscard]] std::string ClickAreaText(const AreaRect& area);
/// The message that keeps the click-area dialog closed for the figure at path (CP932); none
/// when its extension is one of JPEG's.
[[nodiscard]] std::optional<std::string> ClickFigureRefusal(std::string_view path);

// ---- Clipboard of candidates and comments --------------------------------------------------------------

/// True when any of the ten comments of record has a text.
[[nodiscard]] bool AnyCommentText(const AnswerRecord& record);
/// The comments of the ten candidates with their elements into the application's clipboard.
void CopyAnswerComments(const AnswerRecord& record, CKXAuthorApp& app);
/// The application's comment clipboard over the comments of the ten candidates of record.
void PasteAnswerComments(AnswerRecord& record, const CKXAuthorApp& app);
/// Each candidate's comment becomes its candidate text as one text element.
void CandidatesToComments(AnswerRecord& record, const std::array<std::string, ANSWER_ROWS>& candidates);

}  // namespace kx
