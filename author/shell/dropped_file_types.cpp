/*
 * Sorts a dropped file by its extension and gives the tree's insert command for the type found.
 * The extension is tried against a fixed table from top to bottom, and a switch turns the
 * resulting type into a command.
 */
#include "shell/dropped_file_types.h"

#include <algorithm>
#include <cctype>

#include "shell/command_ids.h"

namespace kx {
namespace {

struct KnownExtension {
    std::string_view extension;
    DroppedFileType type;
};

// The first match wins, so ".midi" is already taken by ".mid"; both have the same type. A longer
// extension of another type must stand before its shorter beginning.
constexpr KnownExtension KNOWN_EXTENSIONS[] = {
    {".kxa", DroppedFileType::Document},
    {".jpg", DroppedFileType::Picture}, {".jpeg", DroppedFileType::Picture}, {".gif", DroppedFileType::Picture},
    {".bmp", DroppedFileType::Picture}, {".dib", DroppedFileType::Picture},  {".png", DroppedFileType::Picture},
    {".avi", DroppedFileType::Movie},   {".mov", DroppedFileType::Movie},    {".mpg", DroppedFileType::Movie},
    {".mpeg", DroppedFileType::Movie},  {".wmv", DroppedFileType::Movie},    {".asf", DroppedFileType::Movie},
    {".wav", DroppedFileType::Sound},   {".mp3", DroppedFileType::Sound},    {".mid", DroppedFileType::Sound},
    {".midi", DroppedFileType::Sound},  {".rmi", DroppedFileType::Sound},
    {".htm", DroppedFileType::Html},    {".html", DroppedFileType::Html},
    {".kxb", DroppedFileType::Parts},
};

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
    // The length test must come first, since std::equal reads start.size() characters of text:
    // ".jp" (3) fails against ".jpg" (4) here.
    return text.size() >= start.size() &&
           std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
               // std::tolower is undefined for negative values other than EOF, which a signed char
               // above 0x7F would give.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

DroppedFileType DroppedFileTypeOf(std::string_view extension) {
    for (const KnownExtension& known : KNOWN_EXTENSIONS) {
        if (StartsWithIgnoringCase(extension, known.extension)) return known.type;
    }
    return DroppedFileType::None;
}

int InsertCommandFor(DroppedFileType type) {
    switch (type) {
        case DroppedFileType::Picture: return ID_INSERT_IMAGE;
        case DroppedFileType::Movie: return ID_INSERT_ANIMATION;
        case DroppedFileType::Sound: return ID_INSERT_SOUND;
        case DroppedFileType::Html: return ID_INSERT_HTML;
        // None, Document and Parts end here.
        default: return 0;
    }
}

}  // namespace kx
