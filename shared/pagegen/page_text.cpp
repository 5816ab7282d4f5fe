/*
 * Trims, escapes and converts short CP932 texts for page generation. The routines work byte by
 * byte; those that change bytes a trail byte could match step over whole two-byte characters,
 * while the others look only for bytes that cannot be trail bytes. The trimming functions return
 * views into the caller's text, so that text must outlive the result.
 */
#include "pagegen/page_text.h"

#include <cstdint>

#include "text/cp932.h"

namespace kx {

std::string_view TrimTrailingSpace(std::string_view text) {
    while (!text.empty() && IsTextSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && IsTextSpace(text.front())) text.remove_prefix(1);
    return TrimTrailingSpace(text);
}

std::string QuoteSafeAttributeValue(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '"') {
            out += "&quot;";
        } else {
            out += c;
        }
    }
    return out;
}

std::string EscapeScriptLiteral(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A lead byte at the very end has no partner, so it falls through to the switch and is
        // copied as it is.
        if (IsCp932LeadByte(static_cast<unsigned char>(c)) && i + 1 < text.size()) {
            out += c;
            out += text[++i];  // a trail byte may look like a backslash
            continue;
        }
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\'': out += "\\'"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '"': out += "\\x22"; break;
            case '%': out += "\\x25"; break;
            case '&': out += "\\x26"; break;
            default: out += c; break;
        }
    }
    return out;
}

std::string UpperCaseAscii(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (IsCp932LeadByte(c)) {
            // Trail bytes can have the values of a-z, and changing one would turn the character
            // into another. After a lone lead byte at the end this only ends the loop.
            ++i;  // keep the trail byte as it is
        } else if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

int ReadDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsTextSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint32_t value = 0;  // unsigned: wraps instead of overflowing
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
    }
    // Negating while unsigned keeps the wrap-around defined: "-12" gives 4294967284, which
    // converts to -12.
    return static_cast<int>(negative ? 0u - value : value);
}

// "<" and ">" are never the trail byte of a two-byte character, so bytes can be searched.
std::string StripHtmlTags(std::string_view text) {
    const std::string_view trimmed = TrimSpace(text);
    std::string out;
    out.reserve(trimmed.size());
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        if (trimmed[i] != '<') {
            out += trimmed[i];
            continue;
        }
        const std::size_t close = trimmed.find('>', i + 1);
        // Jumps to the ">" so that the loop goes on after it. Without one, only the "<" is
        // dropped: "<b>a</b> < c" becomes "a", two blanks and "c".
        if (close != std::string_view::npos) i = close;
    }
    return out;
}

}  // namespace kx
