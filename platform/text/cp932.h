// Conversions between code page 932 (the core's text encoding) and UTF-8 / UTF-16.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kx {

/// The result of a conversion: the text, and whether a character had no form in the
/// target encoding (it became '?' there).
struct ConvertedText {
    std::string text;
    bool lossy = false;
};

/// UTF-8 -> CP932. A character without a CP932 form, or a malformed sequence, becomes '?'.
[[nodiscard]] ConvertedText Cp932FromUtf8(std::string_view utf8);
/// CP932 -> UTF-8. A byte sequence that is not CP932 becomes '?'.
[[nodiscard]] ConvertedText Utf8FromCp932(std::string_view cp932);
/// UTF-16 code units -> CP932, as the 16-bit string form of the document file needs.
[[nodiscard]] ConvertedText Cp932FromUtf16(std::u16string_view utf16);
/// CP932 -> UTF-16 code units.
[[nodiscard]] std::u16string Utf16FromCp932(std::string_view cp932, bool* lossy = nullptr);

/// The characters of a UTF-8 text that code page 932 cannot hold, each once, in the order of
/// their first appearance; empty when the text converts completely. With exact, a character
/// whose CP932 form reads back as another character (U+301C WAVE DASH as U+FF5E) counts too,
/// as a file name must come back the same.
[[nodiscard]] std::u32string CharsWithoutCp932Form(std::string_view utf8, bool exact);
/// The characters of a UTF-8 text that code page 932 holds only as another character (U+301C
/// WAVE DASH as U+FF5E, U+00A5 YEN SIGN as '\'), each once, in the order of their first
/// appearance: a text keeps them so, and the author is told.
[[nodiscard]] std::u32string CharsHeldAsAnother(std::string_view utf8);

/// A text of the C library or a library on it (a system error's words, a message with one in
/// it), in the encoding of the current locale, as CP932; what has no CP932 form becomes '?'.
[[nodiscard]] std::string Cp932FromLocale(std::string_view text);
/// A peer's words in an encoding it does not name (an FTP server's reply): converted from UTF-8
/// when they are well-formed UTF-8 with a character beyond ASCII, else kept as CP932.
[[nodiscard]] std::string Cp932FromUtf8OrCp932(std::string_view text);

/// Shorthands that accept the '?' replacement silently.
[[nodiscard]] std::string ToCp932(std::string_view utf8);
[[nodiscard]] std::string ToUtf8(std::string_view cp932);

/// A CP932 constant from a UTF-8 source literal (converted once, where the constant is built).
[[nodiscard]] std::string Cp932Literal(const char8_t* utf8);

/// True for a byte that starts a two-byte CP932 character.
[[nodiscard]] constexpr bool IsCp932LeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

/// The number of leading bytes of text that hold at most maxBytes bytes without splitting a
/// two-byte character (lead bytes are found by scanning from the start).
[[nodiscard]] std::size_t Cp932PrefixLength(std::string_view text, std::size_t maxBytes);
/// text cut to at most maxBytes bytes on a character boundary.
[[nodiscard]] std::string CutCp932(std::string_view text, std::size_t maxBytes);

/// Position of the last occurrence of the single-byte character c in CP932 text (trail bytes
/// of two-byte characters never match), std::string_view::npos when there is none.
[[nodiscard]] std::size_t Cp932FindLastOf(std::string_view text, std::string_view chars);

}  // namespace kx
