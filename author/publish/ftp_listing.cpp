#include "publish/ftp_listing.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>

#include "text/cp932.h"

namespace kx {
namespace {

/// The lines of text without their line ends (LF or CR LF); empty lines dropped.
std::vector<std::string_view> SplitLines(std::string_view text) {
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

/// The lines of a listing as SplitLines gives them; nothing when the last line has no line end.
/// Servers end every line, and a listing ends where its data connection closes, which a server
/// failing half-way or a connection dropped on the way does as well, perhaps before the server
/// confirms the transfer: a last line without its end may be cut, its name a part of the name.
std::optional<std::vector<std::string_view>> WholeLines(std::string_view listing) {
    if (!listing.empty() && listing.back() != '\n') return std::nullopt;
    return SplitLines(listing);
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

/// A blank-separated field of a line and where it ends.
struct Field {
    std::string_view text;
    std::size_t end = 0;
};

/// The blank-separated fields of line, as far as limit of them.
std::vector<Field> Fields(std::string_view line, std::size_t limit) {
    std::vector<Field> fields;
    std::size_t i = 0;
    while (fields.size() < limit) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i == line.size()) break;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        fields.push_back({line.substr(start, i - start), i});
    }
    return fields;
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// The number of text when it is digits alone, else -1.
int Number(std::string_view text) {
    if (!AllDigits(text) || text.size() > 4) return -1;
    int value = 0;
    for (const char c : text) value = value * 10 + (c - '0');
    return value;
}

/// "Jan" .. "Dec" in any case, or a Japanese month ("12月").
bool IsMonth(std::string_view text) {
    static constexpr std::string_view months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                  "jul", "aug", "sep", "oct", "nov", "dec"};
    if (text.size() == 3) {
        return std::any_of(std::begin(months), std::end(months), [&](std::string_view m) { return EqualNoCase(m, text); });
    }
    const std::string_view gatsu = "\x8c\x8e";  // 月 in CP932
    if (!text.ends_with(gatsu)) return false;
    const int month = Number(text.substr(0, text.size() - gatsu.size()));
    return month >= 1 && month <= 12;
}

/// A day of the month, bare or with 日 after it.
bool IsDay(std::string_view text) {
    if (text.ends_with("\x93\xfa")) text.remove_suffix(2);  // 日 in CP932
    const int day = Number(text);
    return day >= 1 && day <= 31;
}

/// "HH:MM" or "HH:MM:SS", the hour of one or two digits, perhaps with a fraction of a second.
bool IsClock(std::string_view text) {
    if (const std::size_t dot = text.find('.'); dot != std::string_view::npos) {
        if (!AllDigits(text.substr(dot + 1))) return false;
        text = text.substr(0, dot);
    }
    const std::size_t colon = text.find(':');
    if (colon != 1 && colon != 2) return false;
    const int hour = Number(text.substr(0, colon));
    std::string_view minutes = text.substr(colon + 1);
    if (const std::size_t second = minutes.find(':'); second != std::string_view::npos) {
        const std::string_view seconds = minutes.substr(second + 1);
        if (seconds.size() != 2 || Number(seconds) < 0 || Number(seconds) > 60) return false;
        minutes = minutes.substr(0, second);
    }
    const int minute = Number(minutes);
    return hour >= 0 && hour <= 23 && minutes.size() == 2 && minute >= 0 && minute <= 59;
}

bool IsYear(std::string_view text) { return text.size() == 4 && Number(text) >= 1900; }

/// "YYYY-MM-DD".
bool IsIsoDate(std::string_view text) {
    return text.size() == 10 && text[4] == '-' && text[7] == '-' && IsYear(text.substr(0, 4)) &&
           Number(text.substr(5, 2)) >= 1 && Number(text.substr(5, 2)) <= 12 && IsDay(text.substr(8, 2));
}

/// A time zone after a clock: "+0900", "-0500".
bool IsZone(std::string_view text) { return text.size() == 5 && (text[0] == '+' || text[0] == '-') && AllDigits(text.substr(1)); }

/// "MM-DD-YY", "MM-DD-YYYY" (or with '/'), or "YYYY-MM-DD": the date of the DOS form.
bool IsDosDate(std::string_view text) {
    if (IsIsoDate(text)) return true;
    if (text.size() != 8 && text.size() != 10) return false;
    if (text[2] != text[5] || (text[2] != '-' && text[2] != '/')) return false;
    const int month = Number(text.substr(0, 2));
    return month >= 1 && month <= 12 && IsDay(text.substr(3, 2)) && AllDigits(text.substr(6));
}

/// "10:00AM", "22:00", "10:00 PM" split off in its own field.
bool IsDosClock(std::string_view text) {
    if (text.size() > 2 && (EqualNoCase(text.substr(text.size() - 2), "am") || EqualNoCase(text.substr(text.size() - 2), "pm")))
        text.remove_suffix(2);
    return IsClock(text);
}

bool IsAmPm(std::string_view text) { return EqualNoCase(text, "am") || EqualNoCase(text, "pm"); }

/// The file size of the DOS form: digits, perhaps with thousands separators.
bool IsDosSize(std::string_view text) {
    return !text.empty() && AllDigits(text.substr(0, 1)) &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == ',' || c == '.'; });
}

/// The text after the field (the one blank after it skipped); nothing when the line ends there.
std::string_view After(std::string_view line, const Field& field) {
    return field.end + 1 < line.size() ? line.substr(field.end + 1) : std::string_view();
}

/// The last field of a date that begins at fields[at]: month, day, time or year; or a numeric
/// date and time, perhaps with a zone. Nothing when no date begins there.
std::optional<std::size_t> DateEnd(const std::vector<Field>& fields, std::size_t at) {
    if (at + 2 < fields.size() && IsMonth(fields[at].text) && IsDay(fields[at + 1].text) &&
        (IsClock(fields[at + 2].text) || IsYear(fields[at + 2].text))) {
        return at + 2;
    }
    if (at + 1 < fields.size() && IsIsoDate(fields[at].text) && IsClock(fields[at + 1].text)) {
        return at + 2 < fields.size() && IsZone(fields[at + 2].text) ? at + 2 : at + 1;
    }
    return std::nullopt;
}

/// The name of a line of the Unix form, and whether the line reads as that form at all: the
/// type and permissions, then fields (links, owner, group, any of them may be missing) up to
/// the size, the date (month, day, time or year; or a numeric date, time and zone), one blank
/// and the name to the line's end, its blanks kept. The date is looked for where each of those
/// forms puts it; an owner or group that reads as a date ("jan 5") may make two of them fit,
/// and where they give different names the line cannot be read.
std::optional<FtpFindEntry> ReadUnixLine(std::string_view line) {
    static constexpr std::size_t firstDate = 2;  // type and permissions, the size
    static constexpr std::size_t lastDate = 5;   // ... links, owner, group, the size
    const std::vector<Field> fields = Fields(line, lastDate + 4);
    if (fields.size() < 5 || fields[0].text.size() < 10) return std::nullopt;
    std::optional<std::string_view> found;
    for (std::size_t at = firstDate; at <= lastDate && at < fields.size(); ++at) {
        if (!AllDigits(fields[at - 1].text)) continue;
        const std::optional<std::size_t> last = DateEnd(fields, at);
        if (!last) continue;
        std::string_view name = After(line, fields[*last]);
        if (line.front() == 'l') name = name.substr(0, name.find(" -> "));
        if (name.empty()) continue;
        if (found && *found != name) return std::nullopt;
        found = name;
    }
    if (!found) return std::nullopt;
    return FtpFindEntry{std::string(*found), line.front() == 'd'};
}

/// The columns that follow the time in the DOS form as IIS lays them out, up to the name: a
/// folder's "<DIR>", or a file's size right-aligned in twenty columns.
constexpr std::string_view DOS_FOLDER_COLUMNS = "       <DIR>          ";
constexpr std::size_t DOS_SIZE_WIDTH = 20;

/// A line of the DOS form: date, time, "<DIR>" or the size, then the name to the line's end. In
/// the columns IIS lays out, the name begins at its column even where it begins with a blank;
/// in another layout it begins after one blank, and a name that would begin with a blank
/// cannot be told from the blanks before it.
std::optional<FtpFindEntry> ReadDosLine(std::string_view line) {
    const std::vector<Field> fields = Fields(line, 5);
    if (fields.size() < 3 || !IsDosDate(fields[0].text) || !IsDosClock(fields[1].text)) return std::nullopt;
    const std::size_t sizeAt = fields.size() >= 4 && IsAmPm(fields[2].text) ? 3 : 2;
    const Field& size = fields[sizeAt];
    const bool folder = size.text == "<DIR>";
    if (!folder && !IsDosSize(size.text)) return std::nullopt;
    const std::size_t timeEnd = fields[sizeAt - 1].end;
    const std::string_view columns = line.substr(timeEnd, DOS_FOLDER_COLUMNS.size());
    const bool laidOut = columns.size() == DOS_FOLDER_COLUMNS.size() &&
                         (folder ? columns == DOS_FOLDER_COLUMNS
                                 : columns.back() == ' ' && size.end == timeEnd + 1 + DOS_SIZE_WIDTH);
    const std::string_view name = laidOut ? line.substr(timeEnd + columns.size()) : After(line, size);
    if (name.empty() || (!laidOut && name.front() == ' ')) return std::nullopt;
    return FtpFindEntry{std::string(name), folder};
}

std::size_t CharLength(std::string_view text, std::size_t at) {
    return IsCp932LeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

/// Whether name matches pattern, character by character. A '*' that fails to match further on is
/// only ever retried one character later from the last '*' seen: an earlier '*' never needs to
/// take more, as anything the later one would then match it can take itself. So each pair of
/// positions is tried at most once, however many '*' the pattern holds.
bool Match(std::string_view name, std::string_view pattern) {
    std::size_t at = 0;         // in name
    std::size_t patternAt = 0;  // in pattern
    std::optional<std::size_t> star;  // just after the last '*' seen in pattern
    std::size_t starName = 0;         // where in name that '*' ends its run for now
    while (at < name.size()) {
        const std::size_t nameChar = CharLength(name, at);
        if (patternAt < pattern.size()) {
            const char p = pattern[patternAt];
            if (p == '*') {
                star = ++patternAt;
                starName = at;
                continue;
            }
            const std::size_t patternChar = CharLength(pattern, patternAt);
            if (p == '?' || name.substr(at, nameChar) == pattern.substr(patternAt, patternChar)) {
                at += nameChar;
                patternAt += p == '?' ? 1 : patternChar;
                continue;
            }
        }
        if (!star) return false;
        // The last '*' takes one character more, and the rest of the pattern is tried after it.
        starName += CharLength(name, starName);
        at = starName;
        patternAt = *star;
    }
    while (patternAt < pattern.size() && pattern[patternAt] == '*') ++patternAt;
    return patternAt == pattern.size();
}

}  // namespace

std::optional<std::vector<FtpFindEntry>> ParseMachineListing(std::string_view listing) {
    const std::optional<std::vector<std::string_view>> lines = WholeLines(listing);
    if (!lines) return std::nullopt;
    std::vector<FtpFindEntry> entries;
    for (std::string_view line : *lines) {
        // Each line is its facts, every one "name=value;", a blank and the name: a line of
        // another form (a plain listing's line given for this one) does not tell its name.
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos) return std::nullopt;
        const std::string_view name = line.substr(blank + 1);
        std::string_view facts = line.substr(0, blank);
        if (!facts.empty() && facts.back() != ';') return std::nullopt;
        std::string_view type;
        std::optional<std::string_view> perm;
        while (!facts.empty()) {
            const std::size_t end = facts.find(';');
            const std::string_view fact = facts.substr(0, end);
            if (!fact.empty() && fact.find('=') == std::string_view::npos) return std::nullopt;
            if (fact.size() > 5 && EqualNoCase(fact.substr(0, 5), "type=")) type = fact.substr(5);
            if (fact.size() >= 5 && EqualNoCase(fact.substr(0, 5), "perm=")) perm = fact.substr(5);
            facts = end == std::string_view::npos ? std::string_view() : facts.substr(end + 1);
        }
        if (EqualNoCase(type, "cdir") || EqualNoCase(type, "pdir") || IsNavigationName(name) || name.empty())
            continue;
        const bool folder = EqualNoCase(type, "dir");
        const bool readOnly = !folder && perm && perm->find_first_of("wW") == std::string_view::npos;
        entries.push_back({std::string(name), folder, readOnly});
    }
    return entries;
}

std::optional<std::vector<FtpFindEntry>> ParsePlainListing(std::string_view listing) {
    const std::optional<std::vector<std::string_view>> lines = WholeLines(listing);
    if (!lines) return std::nullopt;
    std::vector<FtpFindEntry> entries;
    for (std::string_view line : *lines) {
        // A name runs to the line's end, its blanks kept; a line of blanks alone names nothing.
        const std::vector<Field> head = Fields(line, 3);
        if (head.empty()) continue;
        // The sum of the blocks that "ls -l" puts first.
        if (head.size() == 2 && EqualNoCase(head[0].text, "total") && AllDigits(head[1].text)) continue;
        std::optional<FtpFindEntry> entry;
        if (std::isdigit(static_cast<unsigned char>(line.front()))) {
            entry = ReadDosLine(line);
        } else if (std::string_view("-dlbcpsDn").find(line.front()) != std::string_view::npos) {
            entry = ReadUnixLine(line);
        }
        if (!entry) return std::nullopt;  // a line of neither form: the names cannot be told
        if (IsNavigationName(entry->name)) continue;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

std::optional<std::vector<FtpFindEntry>> ParseNameListing(std::string_view names, std::string_view plainListing) {
    const std::optional<std::vector<std::string_view>> lines = WholeLines(names);
    if (!lines) return std::nullopt;
    std::vector<FtpFindEntry> entries;
    const std::vector<std::string_view> plainLines = SplitLines(plainListing);
    for (std::string_view name : *lines) {
        // Some servers give each name with the folder they were asked about.
        if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
        if (name.empty() || IsNavigationName(name)) continue;
        // A folder shows as one in the line of the plain listing that ends with its name.
        const bool folder = std::any_of(plainLines.begin(), plainLines.end(), [&](std::string_view line) {
            if (line.size() <= name.size() || !line.ends_with(name) || line[line.size() - name.size() - 1] != ' ')
                return false;
            return line.front() == 'd' || line.find(" <DIR> ") != std::string_view::npos;
        });
        entries.push_back({std::string(name), folder});
    }
    return entries;
}

bool MatchesFtpPattern(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*") return true;
    return Match(name, pattern);
}

}  // namespace kx
