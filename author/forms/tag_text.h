// The HTML tags that the tag-inserting edit puts around a selection or takes out of a text,
// worked on the text alone (CP932).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kx {

/// The opening and closing tag of a wrapping command.
struct TagPair {
    std::string open;
    std::string close;
};

/// A text with tags inserted and the selection that shows the same text inside them.
struct TaggedText {
    std::string text;
    int selStart = 0;
    int selEnd = 0;
};

/// The tags of one of the fourteen style commands (ID_HTML_BOLD .. ID_HTML_CODE); none for
/// another command.
[[nodiscard]] std::optional<TagPair> StyleTagsOf(int command);
/// The font size tags of size 1 to 7.
[[nodiscard]] TagPair FontSizeTags(int size);
/// The ruby tags, with the reading placeholder for the author to replace.
[[nodiscard]] TagPair RubyTags();
[[nodiscard]] TagPair MarqueeTags();
/// The colour tags of a COLORREF (red in the lowest byte): "<font color=\"RRGGBB\">" and the
/// background span with "#RRGGBB".
[[nodiscard]] TagPair TextColorTags(std::uint32_t colorRef);
[[nodiscard]] TagPair BackColorTags(std::uint32_t colorRef);

/// text with tags around the selection from start to end (edit positions, one per character):
/// with nothing selected the tags go around the whole text and the caret to its start;
/// otherwise the same characters stay selected inside the tags.
[[nodiscard]] TaggedText InsertTags(std::string_view text, int start, int end, const TagPair& tags);

/// text without the formatting tags the edit knows (case-insensitive, searched in a fixed
/// order: ruby readings up to "</ruby>" and the whole opening font and span tags go too), and
/// how many stretches were cut out.
struct RemovedTags {
    std::string text;
    int removals = 0;
};
[[nodiscard]] RemovedTags RemoveFormattingTags(std::string_view text);

}  // namespace kx
