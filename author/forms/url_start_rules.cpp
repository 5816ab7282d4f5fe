#include "forms/url_start_rules.h"

#include <cctype>

namespace kx {

namespace {

bool IsSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

bool StartsWithNoCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(start[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool BeginsWithFullUrl(std::string_view text) {
    if (StartsWithNoCase(text, "mailto:")) return true;
    if (text.empty() || std::isalpha(static_cast<unsigned char>(text.front())) == 0) return false;
    std::size_t end = 1;
    while (end < text.size() && IsSchemeChar(text[end])) ++end;
    return text.substr(end).starts_with("://");
}

std::optional<std::string> FullUrlInsideStart(std::string_view text, std::string_view start) {
    if (start.empty() || text.size() <= start.size()) return std::nullopt;
    const std::size_t added = text.size() - start.size();
    for (std::size_t split = 0; split <= start.size(); ++split) {
        if (!text.starts_with(start.substr(0, split)) || !text.ends_with(start.substr(split))) continue;
        const std::string_view inside = text.substr(split, added);
        if (BeginsWithFullUrl(inside)) return std::string(inside);
    }
    return std::nullopt;
}

}  // namespace kx
