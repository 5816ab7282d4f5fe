// The settings of the whole material that a page carries right after its head.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pagegen/html_text_format.h"

namespace kx {

/// The values of the material settings block of one page, gathered by the Root item's writer.
/// Scores, time limit and statuses come already encoded as comma-separated character codes.
/// A format whose Heading is -1 counts as no format.
struct MaterialSettingsInfo {
    HtmlTextFormat TitleFormat{-1, -1, 0, 0};
    std::int32_t TitleLineBreak = 0;
    std::int32_t TitleAlign = 0;  ///< 0 standard, 1 left, 2 centre, 3 right
    /// The material comment; none leaves its section out.
    std::optional<std::string> CommentText{};
    HtmlTextFormat CommentFormat{-1, -1, 0, 0};
    std::int32_t CommentLineBreak = 0;
    std::string BorderScore1Text{};
    std::string BorderScore2Text{};
    /// Hours, minutes and seconds "hh:mm:ss"; none when the material has no time limit.
    std::optional<std::string> TimeLimitText{};
    std::string StatusText1{};  ///< lesson status at or above border score 1
    std::string StatusText2{};  ///< below border score 1, at or above border score 2
    std::string StatusText3{};  ///< below border score 2
    std::int32_t ShowResults = 0;
    std::int32_t ScormStatus = 0;
    std::string PerfectScoreText{};
    std::int32_t ScriptVersion = 0;
    std::int32_t BackgroundColor = 0;  ///< red in the lowest byte
    std::string BackgroundImageName{};
    std::string NextMaterial{};
    std::string DbComputer{};
    std::string DbUser{};
    std::string DbPassword{};
    std::string MaterialId{};
    std::string CreationTimeText{};
    std::int32_t SaveAnswerDetails = 0;
    std::int32_t RepeatControl = 0;  ///< 0 nothing, 1 all again, 2 the wrong ones again
    std::int32_t ProjectType = -1;   ///< -1 when there is none
    std::int32_t AllowRerun = 0;
    std::string UserNamePrefix{};
    std::string DbEngineText{};
};

}  // namespace kx
