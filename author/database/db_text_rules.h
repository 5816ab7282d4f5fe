// How the database store reads the codes, numbers and names it is given as text.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace kx {

/// The leading decimal digits of text as a number; 0 when it starts otherwise.
[[nodiscard]] inline int LeadingDecimalValue(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9' || value > 99999999) break;
        value = value * 10 + (c - '0');
    }
    return value;
}

/// Whether a and b are equal, ASCII letters compared without regard to case.
[[nodiscard]] inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

/// text without its trailing blanks.
[[nodiscard]] inline std::string TrimRight(std::string text) {
    const std::size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

}  // namespace kx
