/*
 * Compares CP932 texts in two ways: byte by byte, stepping over two-byte characters whole, or
 * after a round trip through UTF-8 that brings characters held twice to one form.
 */
#include "text/cp932_compare.h"

#include <algorithm>

#include "text/cp932.h"

namespace kx {

bool EqualIgnoringCaseCp932(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Testing a alone is enough, as b must hold the same lead byte to get past either
        // comparison. A lead byte that ends the text has no trail byte and is compared as a single
        // byte.
        if (IsCp932LeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

std::string LowerAsciiCp932(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (IsCp932LeadByte(static_cast<unsigned char>(out[i])) && i + 1 < out.size()) {
            ++i;
        } else if (out[i] >= 'A' && out[i] <= 'Z') {
            out[i] = static_cast<char>(out[i] - 'A' + 'a');
        }
    }
    return out;
}

std::string Cp932OneForm(std::string_view text) {
    // Single-byte characters are each held once.
    if (std::ranges::none_of(text, [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        return std::string(text);
    }
    const ConvertedText unicode = Utf8FromCp932(text);
    // Without this, "bad\x81" would turn into "bad?" and equal a name really spelled that way.
    if (unicode.lossy) return std::string(text);
    ConvertedText back = Cp932FromUtf8(unicode.text);
    return back.lossy ? std::string(text) : std::move(back.text);
}

bool SameCp932Characters(std::string_view a, std::string_view b) { return a == b || Cp932OneForm(a) == Cp932OneForm(b); }

}  // namespace kx
