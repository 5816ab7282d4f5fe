// The record of the material itself (the Root item): the settings that apply to the whole
// material. The title text is the Root node's name, not part of the record.
#pragma once

#include <cstdint>
#include <string>

#include "document/text_records.h"
#include "text/cp932.h"

namespace kx {

/// The SCORM lesson status that a result band reports (written one-based on the page).
enum LessonStatus : std::int32_t {
    LESSON_PASSED = 0,
    LESSON_COMPLETED = 1,
    LESSON_FAILED = 2,
    LESSON_INCOMPLETE = 3,
    LESSON_BROWSED = 4
};

// Values of RootRecord::RepeatControl: what a learner below border score 1 must do.
inline constexpr std::int32_t REPEAT_NONE = 0;        ///< nothing
inline constexpr std::int32_t REPEAT_ALL = 1;         ///< answer again from the start
inline constexpr std::int32_t REPEAT_WRONG_ONLY = 2;  ///< answer again the wrong questions

inline constexpr int PAGE_EFFECT_PATTERN_COUNT = 24;
/// The page transition patterns that RootRecord::PageEffectPattern indexes.
inline const std::string PAGE_EFFECT_PATTERNS[PAGE_EFFECT_PATTERN_COUNT] = {
    Cp932Literal(u8"ボックス・イン"),         Cp932Literal(u8"ボックス・アウト"),
    Cp932Literal(u8"サークル・イン"),         Cp932Literal(u8"サークル・アウト"),
    Cp932Literal(u8"ワイプ・アップ"),         Cp932Literal(u8"ワイプ・ダウン"),
    Cp932Literal(u8"ワイプ・ライト"),         Cp932Literal(u8"ワイプ・レフト"),
    Cp932Literal(u8"垂直ブラインド"),         Cp932Literal(u8"水平ブラインド"),
    Cp932Literal(u8"垂直チェッカーボード"),   Cp932Literal(u8"水平チェッカーボード"),
    Cp932Literal(u8"ランダム浮き出し"),       Cp932Literal(u8"垂直スプリット・イン"),
    Cp932Literal(u8"垂直スプリット・アウト"), Cp932Literal(u8"水平スプリット・イン"),
    Cp932Literal(u8"水平スプリット・アウト"), Cp932Literal(u8"右上から左下へ"),
    Cp932Literal(u8"右下から左上へ"),         Cp932Literal(u8"左上から右下へ"),
    Cp932Literal(u8"左下から右上へ"),         Cp932Literal(u8"ランダム水平バー"),
    Cp932Literal(u8"ランダム垂直バー"),       Cp932Literal(u8"ランダム")};

/// The settings of the whole material, in memory order.
struct RootRecord {
    std::int32_t TargetBrowser = 0;  ///< TargetBrowser
    std::int32_t LineBreakAfter = 0;
    FontStyle Font;
    std::int32_t Align = 0;
    std::int32_t BorderScore1 = 0;
    std::int32_t BorderScore2 = 0;
    std::int32_t UseBorderScore2 = 0;
    std::int32_t StatusAboveBorder1 = 0;    ///< LessonStatus
    std::int32_t StatusBetweenBorders = 0;  ///< LessonStatus
    std::int32_t StatusBelowBorder2 = 0;    ///< LessonStatus
    std::int32_t TimeLimitEnabled = 0;
    std::int32_t TimeLimitMinutes = 0;
    std::int32_t TimeLimitSeconds = 0;
    std::int32_t BackgroundColorEnabled = 0;
    std::uint32_t BackgroundColor = 0;  ///< COLORREF
    std::int32_t BackgroundImageEnabled = 0;
    PathField BackgroundImage;
    std::int32_t PageEffectEnabled = 0;
    std::int32_t PageEffectSeconds = 0;
    std::int32_t PageEffectPattern = 0;  ///< position in PAGE_EFFECT_PATTERNS
    std::int32_t ShowResults = 0;
    std::int32_t AutoScore = 0;
    std::int32_t TotalScore = 0;
    std::int32_t ScormEnabled = 0;
    std::int32_t ProjectType = 0;  ///< position in PROJECT_TYPE_NAMES
    std::int32_t NextMaterialEnabled = 0;
    PathField NextMaterial;
    std::int32_t AllowRerun = 0;
    std::int32_t DisableAutoComplete = 0;
    std::int32_t UseUserNamePrefix = 0;
    FixedText<16> UserNamePrefix;
    std::int32_t Reserved = 0;  ///< no meaning; carried through reading and writing unchanged
    FixedText<16> MaterialId;   ///< decimal digits, 0 to 32767
    std::int32_t CreationTime = 0;  ///< seconds since 1970-01-01 00:00 UTC
    std::int32_t RepeatControl = 0;  ///< REPEAT_NONE, REPEAT_ALL or REPEAT_WRONG_ONLY
    std::int32_t SaveAnswerDetails = 0;
    std::int32_t ShowRightWrong = 0;
    std::int32_t AllCheckBoxes = 0;
    std::int32_t ClickAreaRectangles = 0;

    friend bool operator==(const RootRecord&, const RootRecord&) = default;
};

}  // namespace kx
