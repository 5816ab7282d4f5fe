/*
 * Converts text between CP932, UTF-8 and UTF-16 with iconv, and walks CP932 text without splitting
 * its two-byte characters. The public conversions go through Convert, which picks a descriptor,
 * and ConvertWith, which runs the loop, puts a replacement where a character fails and sets lossy.
 * Descriptors carry conversion state, so each thread keeps its own set, one for each direction,
 * opened when first needed. Cp932FromLocale opens its own descriptor when the locale's codeset is
 * not UTF-8. The helpers that return a plain string drop the lossy flag, so callers that must not
 * lose a character need the ConvertedText forms.
 */
#include "text/cp932.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>

namespace kx {
namespace {

/// The directions of conversion, each with its own iconv descriptor.
enum Direction { UTF8_TO_CP932, CP932_TO_UTF8, UTF16_TO_CP932, CP932_TO_UTF16, DIRECTION_COUNT };
// Both tables are indexed by Direction and must keep its order. UTF-16LE names its byte order, so
// no byte order mark is written and the bytes match the low-byte-first code below.
constexpr const char* TARGET_CODE[DIRECTION_COUNT] = {"CP932", "UTF-8", "CP932", "UTF-16LE"};
constexpr const char* SOURCE_CODE[DIRECTION_COUNT] = {"UTF-8", "CP932", "UTF-16LE", "CP932"};

// The value iconv_open returns on failure; ThreadDescriptors also uses it to mark a slot not
// opened yet.
const iconv_t NO_DESCRIPTOR = reinterpret_cast<iconv_t>(-1);

iconv_t OpenDescriptor(Direction direction) {
    const iconv_t cd = iconv_open(TARGET_CODE[direction], SOURCE_CODE[direction]);
    if (cd == NO_DESCRIPTOR) {
        throw std::runtime_error(std::string("iconv cannot convert ") + SOURCE_CODE[direction] + " to " +
                                 TARGET_CODE[direction]);
    }
    return cd;
}

/// Set when this thread's descriptors have been closed. It has no destructor, so it can still
/// be read by code that runs after the thread's other thread_local objects are gone: at exit,
/// the destructors of static objects (in the program or a library it loaded) run after those
/// of the main thread's thread_local objects, and they may still convert text.
thread_local bool t_descriptorsClosed = false;

/// The descriptors of one thread, opened on first use and closed when the thread ends.
class ThreadDescriptors {
public:
    // Value initialisation would leave zeros, which Get would take for open descriptors.
    ThreadDescriptors() { descriptors_.fill(NO_DESCRIPTOR); }
    ~ThreadDescriptors() {
        for (iconv_t cd : descriptors_) {
            if (cd != NO_DESCRIPTOR) iconv_close(cd);
        }
        t_descriptorsClosed = true;
    }
    ThreadDescriptors(const ThreadDescriptors&) = delete;
    ThreadDescriptors& operator=(const ThreadDescriptors&) = delete;

    iconv_t Get(Direction direction) {
        iconv_t& cd = descriptors_[direction];
        // If opening throws, the slot keeps its marker and the next call tries again.
        if (cd == NO_DESCRIPTOR) cd = OpenDescriptor(direction);
        return cd;
    }

private:
    std::array<iconv_t, DIRECTION_COUNT> descriptors_{};
};

/// A descriptor opened for one conversion only.
class OwnDescriptor {
public:
    explicit OwnDescriptor(Direction direction) : cd_(OpenDescriptor(direction)) {}
    ~OwnDescriptor() { iconv_close(cd_); }
    OwnDescriptor(const OwnDescriptor&) = delete;
    OwnDescriptor& operator=(const OwnDescriptor&) = delete;
    [[nodiscard]] iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

/// Length of the input character at p that could not be converted.
using SkipFn = std::size_t (*)(const unsigned char* p, std::size_t left);

std::size_t SkipUtf8(const unsigned char* p, std::size_t left) {
    std::size_t n = 1;
    if (p[0] >= 0xF0) n = 4;
    else if (p[0] >= 0xE0) n = 3;
    else if (p[0] >= 0xC0) n = 2;
    // Never skip into the next character when the sequence is malformed.
    for (std::size_t i = 1; i < n; ++i) {
        // Stops at the first byte that is not a continuation byte. For E3 81 41 the lead byte
        // promises three bytes, but 41 is not a continuation, so 2 is returned and the 'A' is
        // still converted.
        if (i >= left || (p[i] & 0xC0) != 0x80) return i;
    }
    return n;
}

std::size_t SkipCp932(const unsigned char* p, std::size_t left) {
    // A pair that has no mapping counts as one character and gives one '?'. A lead byte with
    // nothing after it counts as a single byte.
    return (IsCp932LeadByte(p[0]) && left >= 2) ? 2 : 1;
}

std::size_t SkipUtf16(const unsigned char* p, std::size_t left) {
    // Reads two bytes, so left must be at least 2. That holds because Cp932FromUtf16 passes an
    // even number of bytes and each skip is 2 or 4.
    const unsigned unit = p[0] | (p[1] << 8);
    if (unit < 0xD800 || unit > 0xDBFF || left < 4) return 2;
    const unsigned next = p[2] | (p[3] << 8);
    return (next >= 0xDC00 && next <= 0xDFFF) ? 4 : 2;  // a lone high surrogate is one character
}

ConvertedText ConvertWith(iconv_t cd, const char* in, std::size_t inLeft, SkipFn skip, std::string_view replacement) {
    ConvertedText out;
    // Resets the descriptor to its initial state, since it may be reused from an earlier
    // conversion.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buffer[1024];
    char* src = const_cast<char*>(in);
    while (inLeft > 0) {
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        // iconv moves src and inLeft past what it converted, even when it stops early, so each
        // round resumes where the last one ended.
        const std::size_t r = iconv(cd, &src, &inLeft, &dst, &dstLeft);
        out.text.append(buffer, dst - buffer);
        // Any other result counts characters converted in a non-reversible way; these do not set
        // lossy. CharsHeldAsAnother finds characters that come back changed.
        if (r != static_cast<std::size_t>(-1)) continue;
        // The buffer is full, not the text wrong: its content is already appended, and the next
        // round starts with an empty buffer.
        if (errno == E2BIG) continue;
        // EILSEQ (no form or malformed) or EINVAL (cut off at the end): one '?' for the character.
        out.text += replacement;
        out.lossy = true;
        // With EINVAL the rest of the input is one cut-off character, so all of it is consumed.
        // "ab" followed by a lone 0x82 gives "ab?" with lossy set. Either way at least one byte is
        // skipped, so the loop ends.
        const std::size_t n = errno == EINVAL ? inLeft : skip(reinterpret_cast<unsigned char*>(src), inLeft);
        src += n;
        inLeft -= n;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    // A call without input writes out anything the descriptor still holds back, which would
    // otherwise be missing from the end of the text.
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.text.append(buffer, dst - buffer);
    return out;
}

/// Runs the conversion with the thread's descriptor of that direction, or with one of its own
/// once the thread's descriptors are closed.
ConvertedText Convert(Direction direction, const char* in, std::size_t inLeft, SkipFn skip,
                      std::string_view replacement) {
    if (!t_descriptorsClosed) {
        // Constructed at the thread's first conversion. Its destructor sets t_descriptorsClosed,
        // so the check above keeps later calls from touching the destroyed object.
        thread_local ThreadDescriptors descriptors;
        return ConvertWith(descriptors.Get(direction), in, inLeft, skip, replacement);
    }
    const OwnDescriptor cd(direction);
    return ConvertWith(cd.get(), in, inLeft, skip, replacement);
}

}  // namespace

ConvertedText Cp932FromUtf8(std::string_view utf8) {
    return Convert(UTF8_TO_CP932, utf8.data(), utf8.size(), SkipUtf8, "?");
}

ConvertedText Utf8FromCp932(std::string_view cp932) {
    return Convert(CP932_TO_UTF8, cp932.data(), cp932.size(), SkipCp932, "?");
}

ConvertedText Cp932FromUtf16(std::u16string_view utf16) {
    std::string bytes;
    bytes.reserve(utf16.size() * 2);
    for (char16_t unit : utf16) {
        // The low byte goes first whatever the machine's own byte order: U+3042 becomes 42 30.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return Convert(UTF16_TO_CP932, bytes.data(), bytes.size(), SkipUtf16, "?");
}

std::u16string Utf16FromCp932(std::string_view cp932, bool* lossy) {
    // The replacement is '?' as a UTF-16LE unit, two bytes. The length is given because a view
    // made from the literal alone would stop at the zero byte and shift every unit after it.
    const ConvertedText bytes = Convert(CP932_TO_UTF16, cp932.data(), cp932.size(), SkipCp932, std::string_view("?\0", 2));
    std::u16string out;
    out.reserve(bytes.text.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.text.size(); i += 2) {
        // Without the casts to unsigned char, a byte from 0x80 up could be sign-extended and
        // overwrite the other half of the unit.
        out += static_cast<char16_t>(static_cast<unsigned char>(bytes.text[i]) |
                                     (static_cast<unsigned char>(bytes.text[i + 1]) << 8));
    }
    if (lossy) *lossy = bytes.lossy;
    return out;
}

// Returns each character once, in order of first appearance. With exact, a character must also
// come back from CP932 as the same UTF-8 bytes; without it, converting without loss is enough. The
// widths are taken from the lead bytes alone, so the text should be well-formed UTF-8.
std::u32string CharsWithoutCp932Form(std::string_view utf8, bool exact) {
    const auto held = [exact](std::string_view piece) {
        const ConvertedText converted = Cp932FromUtf8(piece);
        return !converted.lossy && (!exact || Utf8FromCp932(converted.text).text == piece);
    };
    std::u32string missing;
    // Text that converts as a whole needs no search character by character.
    if (held(utf8)) return missing;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t width = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string_view piece = utf8.substr(i, width);
        i += piece.size();
        if (held(piece)) continue;
        // Keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four. E9 AB 99 gives 9, then 0x26B, then U+9AD9.
        char32_t c = piece.size() == 1 ? lead : lead & (0x3F >> (piece.size() - 1));
        for (std::size_t k = 1; k < piece.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(piece[k]) & 0x3F);
        if (missing.find(c) == std::u32string::npos) missing += c;
    }
    return missing;
}

// The characters that convert without loss but come back as a different one: those that fail the
// exact test, less those that have no CP932 form at all.
std::u32string CharsHeldAsAnother(std::string_view utf8) {
    const std::u32string notExact = CharsWithoutCp932Form(utf8, true);
    if (notExact.empty()) return notExact;
    const std::u32string notHeld = CharsWithoutCp932Form(utf8, false);
    std::u32string another;
    for (const char32_t c : notExact) {
        if (notHeld.find(c) == std::u32string::npos) another += c;
    }
    return another;
}

namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

/// Whether text is well-formed UTF-8 (no sequence cut, overlong or a surrogate's).
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t width = 1;
        unsigned minimum = 0;
        if (lead >= 0xF0 && lead <= 0xF4) {
            width = 4;
            minimum = 0x10000;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            width = 3;
            minimum = 0x800;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            width = 2;
            minimum = 0x80;
        } else if (lead >= 0x80) {
            // Reached by stray continuation bytes, by C0 and C1, which could only begin overlong
            // forms, and by F5 and above, which lie beyond U+10FFFF.
            return false;
        }
        if (i + width > text.size()) return false;
        unsigned c = width == 1 ? lead : lead & (0x7F >> width);
        for (std::size_t k = 1; k < width; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            c = (c << 6) | (next & 0x3F);
        }
        // The minimum catches overlong forms: E0 82 A2 decodes to 0xA2, below the 0x800 that needs
        // three bytes. F4 90 80 80 decodes to 0x110000 and is too large.
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += width;
    }
    return true;
}

// For a locale codeset whose character lengths are not known here: one byte is skipped at a time,
// so a bad character may give several '?'.
std::size_t SkipByte(const unsigned char*, std::size_t) { return 1; }

}  // namespace

std::string Cp932FromLocale(std::string_view text) {
    if (IsAscii(text)) return std::string(text);
    const std::string codeset = nl_langinfo(CODESET);
    std::string name;
    for (const char c : codeset) {
        // Reduces spellings such as "utf-8" and "UTF_8" to "UTF8" for the comparison; iconv_open
        // still gets the name as the locale gives it.
        if (c != '-' && c != '_') name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    if (name == "UTF8") return Cp932FromUtf8(text).text;
    const iconv_t cd = iconv_open("CP932", codeset.c_str());
    if (cd == NO_DESCRIPTOR) return Cp932FromUtf8(text).text;  // a codeset iconv does not know: most likely UTF-8
    const ConvertedText converted = ConvertWith(cd, text.data(), text.size(), SkipByte, "?");
    iconv_close(cd);
    return converted.text;
}

// Text that is not well-formed UTF-8 is taken to be CP932 already and returned unchanged. Bytes
// that are valid as both count as UTF-8: C2 A2 is two single-byte characters in CP932, but is
// converted as U+00A2.
std::string Cp932FromUtf8OrCp932(std::string_view text) {
    return !IsAscii(text) && IsUtf8(text) ? Cp932FromUtf8(text).text : std::string(text);
}

std::string ToCp932(std::string_view utf8) { return Cp932FromUtf8(utf8).text; }

std::string ToUtf8(std::string_view cp932) { return Utf8FromCp932(cp932).text; }

std::string Cp932Literal(const char8_t* utf8) {
    return ToCp932(reinterpret_cast<const char*>(utf8));
}

// Longest prefix of at most maxBytes that splits no two-byte character. For 61 82 A0 and a limit
// of 2 the result is 1, since the second character would end at 3.
std::size_t Cp932PrefixLength(std::string_view text, std::size_t maxBytes) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t width = IsCp932LeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        if (i + width > maxBytes) break;
        i += width;
    }
    // A lone lead byte at the end is counted as two bytes and can carry i past the text, so the
    // result is held to its size.
    return i < text.size() ? i : text.size();
}

std::string CutCp932(std::string_view text, std::size_t maxBytes) {
    return std::string(text.substr(0, Cp932PrefixLength(text, maxBytes)));
}

// Tests single-byte characters only. The second byte of a pair can equal an ASCII character, as in
// 83 5C, where a plain search for a backslash would stop inside the character. Gives npos when
// nothing matches.
std::size_t Cp932FindLastOf(std::string_view text, std::string_view chars) {
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (IsCp932LeadByte(c)) {
            i += 2;
            continue;
        }
        if (chars.find(static_cast<char>(c)) != std::string_view::npos) found = i;
        ++i;
    }
    return found;
}

}  // namespace kx
