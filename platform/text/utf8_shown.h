// Bytes of a name as the file system holds them, shown as UTF-8 text.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace kx {

/// bytes as text that can be shown: each well-formed UTF-8 character as it is, each byte that
/// is not part of one (a name written in another encoding, e.g. Latin-1 é from an old share) as
/// \xNN, so that the whole name is always shown and no two names look alike.
[[nodiscard]] inline std::string Utf8ShowingBytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const auto byteAt = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    std::size_t at = 0;
    while (at < bytes.size()) {
        const unsigned char lead = byteAt(at);
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;   // no overlong forms
            if (lead == 0xED) high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
        }
        bool whole = length != 0 && at + length <= bytes.size();
        for (std::size_t i = 1; whole && i < length; ++i) {
            const unsigned char next = byteAt(at + i);
            whole = i == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF;
        }
        if (whole) {
            out.append(bytes.substr(at, length));
            at += length;
        } else {
            char shown[5];
            std::snprintf(shown, sizeof shown, "\\x%02X", lead);
            out += shown;
            ++at;
        }
    }
    return out;
}

}  // namespace kx
