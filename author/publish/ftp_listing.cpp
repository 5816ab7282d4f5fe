#include "publish/ftp_listing.h"

#include <cctype>

#include "text/cp932.h"

namespace kx {
namespace {

/// The lines of a listing without their line ends; empty lines dropped.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) lines.push_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

bool IsNavigationName(std::string_view name) { return name == "." || name == ".."; }

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

/// Skips count blank-separated fields of line; the rest after the blanks that follow them.
std::string_view AfterFields(std::string_view line, int count) {
    std::size_t i = 0;
    for (int field = 0; field < count; ++field) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i == line.size()) return {};
        while (i < line.size() && line[i] != ' ') ++i;
    }
    while (i < line.size() && line[i] == ' ') ++i;
    return line.substr(i);
}

std::size_t CharLength(std::string_view text, std::size_t at) {
    return IsCp932LeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

bool Match(std::string_view name, std::string_view pattern) {
    if (pattern.empty()) return name.empty();
    if (pattern.front() == '*') {
        for (std::size_t at = 0;; at += CharLength(name, at)) {
            if (Match(name.substr(at), pattern.substr(1))) return true;
            if (at >= name.size()) return false;
        }
    }
    if (name.empty()) return false;
    const std::size_t nameChar = CharLength(name, 0);
    if (pattern.front() == '?') return Match(name.substr(nameChar), pattern.substr(1));
    const std::size_t patternChar = CharLength(pattern, 0);
    if (name.substr(0, nameChar) != pattern.substr(0, patternChar)) return false;
    return Match(name.substr(nameChar), pattern.substr(patternChar));
}

}  // namespace

std::vector<FtpFindEntry> ParseMachineListing(std::string_view listing) {
    std::vector<FtpFindEntry> entries;
    for (std::string_view line : Lines(listing)) {
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos) continue;
        const std::string_view name = line.substr(blank + 1);
        std::string_view facts = line.substr(0, blank);
        std::string_view type;
        while (!facts.empty()) {
            const std::size_t end = facts.find(';');
            const std::string_view fact = facts.substr(0, end);
            if (fact.size() > 5 && EqualNoCase(fact.substr(0, 5), "type=")) type = fact.substr(5);
            facts = end == std::string_view::npos ? std::string_view() : facts.substr(end + 1);
        }
        if (EqualNoCase(type, "cdir") || EqualNoCase(type, "pdir") || IsNavigationName(name) || name.empty())
            continue;
        entries.push_back({std::string(name), EqualNoCase(type, "dir")});
    }
    return entries;
}

std::vector<FtpFindEntry> ParsePlainListing(std::string_view listing) {
    std::vector<FtpFindEntry> entries;
    for (std::string_view line : Lines(listing)) {
        FtpFindEntry entry;
        std::string_view name;
        if (std::isdigit(static_cast<unsigned char>(line.front()))) {
            // DOS form: date, time, "<DIR>" or the size, then the name.
            entry.isFolder = AfterFields(line, 2).substr(0, 5) == "<DIR>";
            name = AfterFields(line, 3);
        } else if (std::string_view("-dlbcps").find(line.front()) != std::string_view::npos) {
            entry.isFolder = line.front() == 'd';
            name = AfterFields(line, 8);
            if (line.front() == 'l') name = name.substr(0, name.find(" -> "));
        } else {
            continue;  // "total 12" and anything else
        }
        if (name.empty() || IsNavigationName(name)) continue;
        entry.name = name;
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool MatchesFtpPattern(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*") return true;
    return Match(name, pattern);
}

}  // namespace kx
