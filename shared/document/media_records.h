// The records of the items that place external media on a page: Image, Animation, Sound and
// Control, with the size group they share. File paths are held absolute in memory.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "document/text_records.h"

namespace kx {

/// The number of parameter slots of a Control.
inline constexpr int CONTROL_PARAM_COUNT = 128;

/// What the page shows for a sound.
enum SoundDisplay : std::int32_t {
    SOUND_DISPLAY_PANEL = 0,  ///< the player's control panel
    SOUND_DISPLAY_ICON = 1,   ///< the sound icon SOUND_ICON_FILE
    SOUND_DISPLAY_NONE = 2,
    SOUND_DISPLAY_IMAGE = 3   ///< the picture at SoundRecord::ImagePath
};

/// The display size of a medium.
struct MediaSize {
    std::int32_t SizeGiven = 0;  ///< 1: shown at the size below; 0: at its own size
    std::int32_t WidthPx = 0;    ///< -1 when the size of an inserted file was not found
    std::int32_t HeightPx = 0;
    std::int32_t WidthPercent = 0;
    std::int32_t HeightPercent = 0;
    std::int32_t KeepAspect = 0;
    std::int32_t SizeUnit = 0;  ///< 0 the pixel size applies, 1 the percent size

    friend bool operator==(const MediaSize&, const MediaSize&) = default;
};

/// A figure.
struct ImageRecord {
    PathField Path;
    std::int32_t FileIsLocal = 0;
    std::int32_t Align = 0;        ///< position in ALIGN_COMMANDS
    std::int32_t ImageEffect = 0;  ///< position in IMAGE_EFFECT_COMMANDS
    MediaSize Size;
    std::int32_t ClickAnswer = 0;  ///< the picture of the question's click answer
    std::int32_t LineBreakAfter = 0;

    friend bool operator==(const ImageRecord&, const ImageRecord&) = default;
};

/// A movie.
struct AnimationRecord {
    PathField Path;
    std::int32_t FileIsLocal = 0;
    std::int32_t Align = 0;
    std::int32_t ImageEffect = 0;
    MediaSize Size;
    std::int32_t PlayForever = 0;
    std::int32_t PlayCount = 0;
    std::int32_t ShowControlPanel = 0;
    std::int32_t LineBreakAfter = 0;

    friend bool operator==(const AnimationRecord&, const AnimationRecord&) = default;
};

/// A sound, with the picture shown for it when Display is SOUND_DISPLAY_IMAGE.
struct SoundRecord {
    PathField Path;
    std::int32_t FileIsLocal = 0;
    std::int32_t Align = 0;
    std::int32_t PlayForever = 0;
    std::int32_t PlayCount = 0;
    std::int32_t AutoPlay = 0;
    std::int32_t Display = 0;  ///< SoundDisplay
    PathField ImagePath;
    MediaSize ImageSize;
    std::int32_t LineBreakAfter = 0;

    friend bool operator==(const SoundRecord&, const SoundRecord&) = default;
};

/// The class id of a control (the layout of a Windows GUID).
struct ControlClassId {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::array<std::uint8_t, 8> Data4{};

    friend bool operator==(const ControlClassId&, const ControlClassId&) = default;
};

/// An ActiveX control with its parameters. The parameter list ends at the first empty name.
struct ControlRecord {
    std::int32_t Created = 0;  ///< 0: the control was never instantiated; no page output
    ControlClassId ClassId;
    std::int32_t NaturalWidth = 0;
    std::int32_t NaturalHeight = 0;
    MediaSize Size;
    std::array<std::string, CONTROL_PARAM_COUNT> ParamNames;
    std::array<std::string, CONTROL_PARAM_COUNT> ParamValues;
    std::array<std::int32_t, CONTROL_PARAM_COUNT> ParamIsFile{};
    std::int32_t FileIsLocal = 0;
    std::int32_t LineBreakAfter = 0;
    std::int32_t Align = 0;

    friend bool operator==(const ControlRecord&, const ControlRecord&) = default;
};

}  // namespace kx
