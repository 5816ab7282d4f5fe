// The DB header text file: the material-wide values that the learner side of a DB material
// reads to build the material's frame, one value per line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

/// The script version the header text file names.
inline constexpr std::int32_t DB_HEADER_SCRIPT_VERSION = 31003;

/// The values of the twenty lines, numbers and character codes already formatted where the
/// line carries text.
struct DbHeaderText {
    std::int32_t BackgroundColor = 0;  ///< line 1, red in the lowest byte
    std::string BackgroundImageName;   ///< line 2
    std::string Title;                 ///< line 3
    std::string FileSafeTitle;         ///< line 4; line 18 is made from it
    std::string BorderScore1Codes;     ///< line 5
    std::string BorderScore2Codes;     ///< line 6
    std::string TimeLimitCodes;        ///< line 7
    std::string StatusCodes[3];        ///< lines 8 to 10
    std::int32_t ShowResults = 0;      ///< line 11
    std::int32_t ScormEnabled = 0;     ///< line 12
    /// Line 13: the transition of a scripted page (script mode 1) whose time is not -1.
    std::int32_t ScriptMode = 1;
    std::int32_t TransitionTime = -1;
    std::int32_t TransitionKind = 0;
    std::string ScoreCaption;     ///< line 14 when Scored
    bool Scored = false;
    std::string SendOrEndCaption;  ///< line 15
    std::string AbortCaption;      ///< line 16 when Abort
    bool Abort = false;
    std::int32_t ScriptVersion = DB_HEADER_SCRIPT_VERSION;  ///< line 17
    std::int32_t ProjectType = 0;                           ///< line 19
    std::string RuntimePage;                                ///< line 20
};

/// name with each of \ / : * ? < > | and the double quote replaced by "x"; the trail bytes of
/// two-byte characters are never taken for one of them.
[[nodiscard]] std::string ReplaceBadFileNameChars(std::string_view name);

}  // namespace kx
