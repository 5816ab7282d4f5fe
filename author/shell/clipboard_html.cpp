#include "shell/clipboard_html.h"

#include <libxml/HTMLparser.h>

#include <cstdint>
#include <optional>

#include "text/cp932.h"

namespace kx {
namespace {

/// Code page 1252's characters at 0x80-0x9F: each becomes the reference of its byte.
struct Cp1252Character {
    char32_t codePoint;
    int byte;
};
constexpr Cp1252Character CP1252_CHARACTERS[] = {
    {0x20AC, 128}, {0x201A, 130}, {0x0192, 131}, {0x201E, 132}, {0x02C6, 136}, {0x0160, 138}, {0x2039, 139},
    {0x0152, 140}, {0x017D, 142}, {0x2022, 149}, {0x2013, 150}, {0x2014, 151}, {0x02DC, 152}, {0x2122, 153},
    {0x0161, 154}, {0x203A, 155}, {0x0153, 156}, {0x017E, 158}, {0x0178, 159},
};

/// The entity name of the characters kept as names; empty for the others.
std::string EntityNameOf(char32_t c) {
    switch (c) {
        case 34: return "&quot;";
        case 38: return "&amp;";
        case 60: return "&lt;";
        case 62: return "&gt;";
        case 153: return "&trade;";
        default: break;
    }
    if (c < 160 || c > 255) return {};
    // The HTML 4.01 names of ISO 8859-1 (&nbsp; to &yuml;).
    const htmlEntityDesc* entity = htmlEntityValueLookup(static_cast<unsigned>(c));
    if (entity == nullptr || entity->name == nullptr) return {};
    return "&" + std::string(reinterpret_cast<const char*>(entity->name)) + ";";
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

/// One character decoded at the start of bytes; used gives the bytes it took (at least one).
/// No value for a sequence that is cut short, overlong, a surrogate or beyond U+10FFFF: used
/// then covers the lead byte and the continuation bytes that could still belong to it.
std::optional<char32_t> DecodeOne(std::string_view bytes, std::size_t& used) {
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    used = 1;
    int length = 0;
    char32_t c = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;   // no overlong forms
        if (b0 == 0xED) high = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return std::nullopt;  // a continuation byte alone, or a byte that never starts one
    }
    for (int i = 1; i < length; ++i) {
        if (used >= bytes.size()) return std::nullopt;
        const auto b = static_cast<unsigned char>(bytes[used]);
        const bool fits = i == 1 ? (b >= low && b <= high) : IsContinuation(b);
        if (!fits) return std::nullopt;
        c = (c << 6) | (b & 0x3F);
        ++used;
    }
    return c;
}

void AppendCharacter(std::string& out, char32_t c) {
    if (const std::string name = EntityNameOf(c); !name.empty()) {
        out += name;
        return;
    }
    for (const Cp1252Character& known : CP1252_CHARACTERS) {
        if (known.codePoint == c) {
            out += "&#" + std::to_string(known.byte) + ";";
            return;
        }
    }
    if (c > 0xFFFF) {
        out += "&#" + std::to_string(static_cast<std::uint32_t>(c)) + ";";
        return;
    }
    // The character in UTF-8 again, then in code page 932.
    std::string utf8;
    if (c < 0x800) {
        utf8 = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    } else {
        utf8 = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                static_cast<char>(0x80 | (c & 0x3F))};
    }
    out += ToCp932(utf8);
}

}  // namespace

std::string Utf8ToLocalText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[at]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++at;
            continue;
        }
        std::size_t used = 1;
        if (const std::optional<char32_t> c = DecodeOne(utf8.substr(at), used)) {
            AppendCharacter(out, *c);
        } else {
            out += '?';
        }
        at += used;
    }
    return out;
}

std::string HtmlFragmentOf(std::string_view html) {
    constexpr std::string_view START = "<!--StartFragment-->";
    constexpr std::string_view END = "<!--EndFragment-->";
    const std::size_t start = html.find(START);
    const std::size_t end = html.find(END);
    if (start == std::string_view::npos || end == std::string_view::npos) return std::string(html);
    const std::size_t from = start + START.size();
    if (end < from) return {};
    return std::string(html.substr(from, end - from));
}

}  // namespace kx
