/*
 * Builds tag pairs for the menu commands and applies them to, or cuts them out of, a CP932 string
 * without touching a control. Wrapping splits the text at the selection, joins it again around the
 * tags and recomputes the selection in characters, since a CP932 character may take two bytes.
 * Removal searches a lower-case copy and cuts the same byte ranges from the original, which relies
 * on both having equal length. The style table and the list of removable tags are separate, so a
 * new style has to be entered in both.
 */
#include "forms/tag_text.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "document/text_selection.h"
#include "forms/form_command_ids.h"
#include "text/cp932.h"

namespace kx {
namespace {

struct StyleTag {
    int command;
    const char* open;
    const char* close;
};

/// The fourteen style commands of the tag menu, in menu order.
constexpr StyleTag WRAP_TAGS[] = {
    {ID_HTML_BOLD, "<b>", "</b>"},           {ID_HTML_ITALIC, "<i>", "</i>"},
    {ID_HTML_UNDERLINE, "<u>", "</u>"},      {ID_HTML_STRIKE, "<strike>", "</strike>"},
    {ID_HTML_SUP, "<sup>", "</sup>"},        {ID_HTML_SUB, "<sub>", "</sub>"},
    {ID_HTML_STRONG, "<strong>", "</strong>"}, {ID_HTML_EM, "<em>", "</em>"},
    {ID_HTML_SAMP, "<samp>", "</samp>"},     {ID_HTML_DFN, "<dfn>", "</dfn>"},
    {ID_HTML_CITE, "<cite>", "</cite>"},     {ID_HTML_VAR, "<var>", "</var>"},
    {ID_HTML_KBD, "<kbd>", "</kbd>"},        {ID_HTML_CODE, "<code>", "</code>"},
};

/// The tags that "書式解除" takes out, in the order they are searched.
constexpr std::string_view REMOVABLE_TAGS[] = {
    "<b>",       "<i>",      "<u>",       "</b>",     "</i>",      "</u>",        "<strike>", "<sup>",  "<sub>",
    "<strong>",  "<em>",     "<samp>",    "<dfn>",    "<cite>",    "<var>",       "<kbd>",    "<code>", "</strike>",
    "</sup>",    "</sub>",   "</strong>", "</em>",    "</samp>",   "</dfn>",      "</cite>",  "</var>", "</kbd>",
    "</code>",   "<ruby>",   "<rt>",      "<marquee>", "</marquee>", "<font",     "</font>",  "<span", "</span>",
};

std::string Hex(std::uint32_t colorRef) {
    // Six digits and the terminator take 7 bytes. Red comes first in the output although it is the
    // lowest byte of the value: 0x0080FF gives "FF8000".
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", colorRef & 0xFFu, (colorRef >> 8) & 0xFFu,
                  (colorRef >> 16) & 0xFFu);
    return buffer;
}

// Changes bytes in place and never the length, so a position found in the copy is valid in the
// original. Trail bytes that fall in A to Z are folded as well, which is why the copy serves for
// searching and is not returned as text.
std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

/// The number of edit positions (characters) in a CP932 text.
int CharacterCount(std::string_view text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i, ++count) {
        // Skips the trail byte, so three kana in six bytes count 3. A lead byte at the very end
        // has no partner and counts as one character.
        if (IsCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ++i;
    }
    return count;
}

}  // namespace

std::optional<TagPair> StyleTagsOf(int command) {
    const auto* found = std::find_if(std::begin(WRAP_TAGS), std::end(WRAP_TAGS),
                                     [command](const StyleTag& tag) { return tag.command == command; });
    // The empty result is also how OnCommand tells that an id is not a style command.
    if (found == std::end(WRAP_TAGS)) return std::nullopt;
    return TagPair{found->open, found->close};
}

TagPair FontSizeTags(int size) { return {"<font size=\"" + std::to_string(size) + "\">", "</font>"}; }

TagPair RubyTags() {
    static const std::string close = Cp932Literal(u8"<rt>ふりがな<rp></ruby>");
    return {"<ruby>", close};
}

TagPair MarqueeTags() { return {"<marquee>", "</marquee>"}; }

TagPair TextColorTags(std::uint32_t colorRef) { return {"<font color=\"" + Hex(colorRef) + "\">", "</font>"}; }

TagPair BackColorTags(std::uint32_t colorRef) {
    return {"<span style=\"background-color: #" + Hex(colorRef) + "\">", "</span>"};
}

TaggedText InsertTags(std::string_view text, int start, int end, const TagPair& tags) {
    std::vector<std::string> parts;
    SplitTextAtSelection(text, start, end, &parts);
    // A caret without a selection, or a split into fewer than three parts, wraps the whole text:
    // "abc" with 1, 1 in bold gives "<b>abc</b>" and the caret at 0.
    if (start == end || parts.size() < 3) {
        return {tags.open + std::string(text) + tags.close, 0, 0};
    }
    // The selection counts characters; the opening tag is plain ASCII.
    const int before = CharacterCount(parts[0]);
    const int open = CharacterCount(tags.open);
    const int selected = CharacterCount(parts[1]);
    // Both ends move right by the length of the opening tag: "abc" with 1, 2 in bold has before 1,
    // open 3 and selected 1, giving 4 and 5. Only the low 16 bits of each position are kept.
    return {parts[0] + tags.open + parts[1] + tags.close + parts[2], (before + open) & 0xFFFF,
            (before + selected + open) & 0xFFFF};
}

RemovedTags RemoveFormattingTags(std::string_view text) {
    RemovedTags result{std::string(text), 0};
    std::string lower = AsciiLower(result.text);
    for (const std::string_view tag : REMOVABLE_TAGS) {
        // The search restarts at the beginning after a cut, because joining the two sides can form
        // the same tag again: "<<b>b>" becomes "<b>" and is cut a second time. Each cut shortens
        // the text, so the loop ends.
        for (std::size_t at = lower.find(tag); at != std::string::npos; at = lower.find(tag)) {
            std::size_t end = at + tag.size();
            if (tag == "<rt>") {
                // The reading goes together with its closing ruby tag, which has no entry of its
                // own in the list. With no closing tag after it, the "<rt>" alone is cut.
                if (const std::size_t ruby = lower.find("</ruby>", end); ruby != std::string::npos) {
                    end = ruby + std::string_view("</ruby>").size();
                }
            } else if (tag == "<font" || tag == "<span") {
                // These two entries are prefixes, so the cut is extended past the next '>' to take
                // the attributes along. Without a '>' just the prefix goes.
                if (const std::size_t close = lower.find('>', end); close != std::string::npos) end = close + 1;
            }
            result.text.erase(at, end - at);
            // The copy must follow each cut, or the next position found would point to the wrong
            // bytes of the text.
            lower = AsciiLower(result.text);
            ++result.removals;
        }
    }
    return result;
}

}  // namespace kx
