// Small text routines shared by the template reader, the renderer and the answer encodings.
// Texts are CP932 bytes; none of these splits a two-byte character.
#pragma once

#include <string>
#include <string_view>

namespace kx {

/// True for the single-byte white space characters: blank, tab, LF, VT, FF, CR.
[[nodiscard]] constexpr bool IsTextSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/// text without trailing white space (no trail byte of a two-byte character is white space).
[[nodiscard]] std::string_view TrimTrailingSpace(std::string_view text);
/// text without white space at either end.
[[nodiscard]] std::string_view TrimSpace(std::string_view text);

/// A copy of text with the single-byte letters a-z upper-cased; two-byte characters unchanged.
[[nodiscard]] std::string UpperCaseAscii(std::string_view text);

/// Reads a decimal integer from the start of text as the C library's atoi does: leading white
/// space and one sign allowed, reading stops at the first other character, no digits read as 0.
/// At most 9 digits are meaningful to callers; longer runs are read modulo 2^32 without overflow.
[[nodiscard]] int ReadDecimal(std::string_view text);

/// text made safe inside a single-quoted script string literal that stands in an HTML attribute
/// (a "javascript:" address): backslash, apostrophe, CR and LF get their script escapes, and the
/// double quote, "%" and "&" (which the attribute and the address would decode first) their
/// "\x" codes. Two-byte characters stay whole, trail bytes included.
[[nodiscard]] std::string EscapeScriptLiteral(std::string_view text);

/// text made safe as the value of a double-quoted HTML attribute: every double quote becomes
/// "&quot;", so that a typed '"' neither ends the value nor breaks the tag. Everything else,
/// "&" included, is kept byte for byte, so a value without '"' comes back unchanged.
[[nodiscard]] std::string QuoteSafeAttributeValue(std::string_view text);

/// text with white space cut at both ends, then every run from "<" to the next ">" removed (a
/// "<" with no ">" after it is removed alone); white space the removal leaves at the ends stays.
[[nodiscard]] std::string StripHtmlTags(std::string_view text);

}  // namespace kx
