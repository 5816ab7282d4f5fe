// The rules of the material's own form that need no window: the limits of its numbers, the
// material id as shown, where a dropped file goes, the enabling of the border scores and the
// controls a Netscape material does not offer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kx {

/// The largest material id and the largest seconds of the time limit that the form takes.
inline constexpr std::int32_t MATERIAL_ID_MAX = 32767;
inline constexpr std::int32_t TIME_LIMIT_SECONDS_MAX = 59;

/// The entries of the three status lists, by RootRecord's status index.
inline constexpr int LESSON_STATUS_COUNT = 5;
inline constexpr const char* LESSON_STATUS_NAMES[LESSON_STATUS_COUNT] = {"passed", "completed", "failed",
                                                                          "incomplete", "browsed"};

/// The material id as the form shows it: a stored id whose number is above 0 in five digits with
/// leading zeros ("42" shows "00042"), anything else as an empty edit.
[[nodiscard]] std::string MaterialIdShown(std::string_view stored);

/// The text that replaces a typed number above max (max in decimal), nothing when the typed
/// number is within it. The edit then shows that text and the form stores it.
[[nodiscard]] std::optional<std::string> NumberAboveLimit(std::string_view typed, std::int32_t max);

/// Where a file dropped on the form goes: by its extension into the background image (".jpg",
/// ".jpeg", ".gif", ".bmp", ".dib") or the next material (".htm", ".html"), an extension taken
/// when it begins with one of them (letter case ignored, first match in that order: ".jpeg" is
/// not ".jpg", ".htmx" is ".htm"); any other into the edit nearer to the mouse pointer.
enum class DropTarget { BackgroundImage, NextMaterial, NearerEdit };
[[nodiscard]] DropTarget DropTargetOf(std::string_view path);

/// For a file of no known kind: true when the pointer's height is strictly nearer to the top of
/// the image edit than to the top of the next-material edit (a tie goes to the next material).
[[nodiscard]] bool DropGoesToImageEdit(int pointerY, int imageEditTop, int nextMaterialEditTop);

/// The border controls under the SCORM switch: border score 1, its spin, the two outer status
/// lists and the box of border score 2 follow the switch; border score 2, its spin and the
/// middle list need the box ticked as well.
struct BorderEnabling {
    bool outer = false;
    bool middle = false;
};
[[nodiscard]] BorderEnabling BorderEnablingOf(bool scorm, bool useBorderScore2);

/// The controls the form hides for a material whose browser is not Internet Explorer: the
/// control below border score 1, the page effect and the whole P2P group.
inline constexpr int NON_IE_HIDDEN_CONTROLS[] = {1343, 1340, 1341, 1342, 1030, 1378, 1018, 1019, 1031, 1377,
                                                  1037, 1038, 1039, 1040, 1041, 1044, 1043, 1379, 1042, 1045};

}  // namespace kx

namespace kx {

/// The tooltip of the next-material edit while it names no existing file (CP932).
[[nodiscard]] std::string NextMaterialPrompt();

}  // namespace kx
