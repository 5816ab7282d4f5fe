/*
 * Splits settings text into line records, answers lookups from them and joins them back into
 * bytes. The constructor does all the reading: it finds each line's end, decodes it, classifies it
 * and ties it to a section by the index of the header line above. Lookups skip entries with no
 * known section and compare names through SameName. Set either rewrites the line that Find would
 * read or inserts a new one, and Bytes then concatenates the records. Because sections are held as
 * positions in lines_, an insertion has to renumber those behind it.
 */
#include "profile/ini_text.h"

#include "text/cp932.h"

#include <wx/string.h>

#include <algorithm>
#include <cstring>

namespace kx {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// LF is left out, so a caller that has to notice a leading line break tests for it separately.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// FromUTF8 gives an empty string for malformed input, so empty input, which is valid, has to be
// accepted before that test.
bool IsUtf8(std::string_view bytes) {
    return bytes.empty() || !wxString::FromUTF8(bytes.data(), bytes.size()).empty();
}

/// The line in UTF-8: as it is, or read as code page 932; nothing when it is neither (or holds
/// a NUL, which no text line does).
std::optional<std::string> LineText(std::string_view bytes, bool& cp932) {
    cp932 = false;
    if (bytes.find('\0') != std::string_view::npos) return std::nullopt;
    // UTF-8 is tried first, so a plain ASCII line never counts as code page 932.
    if (IsUtf8(bytes)) return std::string(bytes);
    ConvertedText converted = Utf8FromCp932(bytes);
    if (converted.lossy) return std::nullopt;
    cp932 = true;
    return std::move(converted.text);
}

/// Backslashes taken out of a name: each one keeps the character after it as it is.
std::string UnescapeName(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The increment inside the test steps onto the escaped character; a backslash with nothing
        // after it is dropped.
        if (name[i] == '\\' && ++i == name.size()) break;
        out += name[i];
    }
    return out;
}

// Only an opening quote makes a value quoted: "a\"b" in quotes gives a"b, while the unquoted text
// say "hi" keeps both its quotes. A single backslash at the very end stays as a character.
std::string UnescapeValue(std::string_view value) {
    const bool quoted = !value.empty() && value.front() == '"';
    std::string out;
    for (std::size_t i = quoted ? 1 : 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            switch (const char next = value[++i]) {
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case '\\': out += '\\'; break;
                case '"': out += '"'; break;
                // Not an escape (a path an author typed with backslashes): kept as typed.
                default: out += '\\'; out += next; break;
            }
        } else if (c != '"' || !quoted) {
            out += c;
        }
        // else: a quote of a quoted value, the closing one or a stray one, is no character.
    }
    return out;
}

// Used for entry names, to drop the blanks before the equals sign. Values are not trimmed, so
// their trailing blanks count.
std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string EscapeIniName(std::string_view name) {
    std::string out;
    for (const char c : name) {
        // Where char is signed, bytes of a multi-byte letter are negative; the cast lets them pass
        // the 0x7F test and go out unescaped.
        const auto u = static_cast<unsigned char>(c);
        const bool plain = u >= 0x7F || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                           (c != '\0' && std::strchr("@_/-!.*%()", c) != nullptr);
        // This keeps characters with a meaning to the reader, such as = ; # [ and ], from ending
        // or changing the name: host:21 becomes host\:21. The NUL test above is needed because
        // strchr also matches the terminator of its list.
        if (!plain) out += '\\';
        out += c;
    }
    return out;
}

std::string EscapeIniValue(std::string_view value) {
    // Returning here also keeps front() below from being called on an empty view, which is
    // undefined.
    if (value.empty()) return {};
    // The reader skips blanks after the equals sign and takes a first quote as an opening one, so
    // such values survive only inside quotes. A quote further on needs none: say "x" is written
    // unchanged.
    const bool quote = IsBlank(value.front()) || value.front() == '\n' || value.front() == '"';
    std::string out;
    if (quote) out += '"';
    for (const char c : value) {
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\\': out += "\\\\"; break;
            case '"': out += quote ? "\\\"" : "\""; break;
            default: out += c; break;
        }
    }
    if (quote) out += '"';
    return out;
}

IniText::IniText(std::string_view bytes) {
    // Entries before the first header keep -1, which every lookup passes over.
    int section = -1;
    bool sectionKnown = true;
    // Each branch below moves start past the line end, so text that finishes with a line end
    // yields no extra empty line.
    for (std::size_t start = 0; start < bytes.size();) {
        // A line ends at LF, CR LF or a CR alone (as the toolkit's files have always been read).
        const std::size_t end = bytes.find_first_of("\r\n", start);
        Line line;
        const std::string_view content =
            bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (end == std::string_view::npos) {
            start = bytes.size();
        } else if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') {
            line.ending = "\r\n";
            start = end + 2;
        } else {
            line.ending = std::string(1, bytes[end]);
            start = end + 1;
        }
        line.bytes = std::string(content);
        // Taken before the line is stored, so the index plus one is its number.
        const int number = static_cast<int>(lines_.size()) + 1;
        std::string_view readable = content;
        if (lines_.empty() && readable.starts_with(kUtf8Bom)) {
            readable.remove_prefix(kUtf8Bom.size());
            line.bom = true;
        }

        bool cp932 = false;
        const std::optional<std::string> text = LineText(readable, cp932);
        std::size_t lead = 0;
        if (!text) {
            unreadLines_.push_back(number);
            // A section header that cannot be read: what follows is under no known section.
            while (lead < readable.size() && IsBlank(readable[lead])) ++lead;
            if (lead < readable.size() && readable[lead] == '[') {
                // An unreadable header still starts a new block; otherwise its entries would be
                // credited to the section before it.
                section = static_cast<int>(lines_.size());
                sectionKnown = false;
            }
            line.section = section;
            lines_.push_back(std::move(line));
            continue;
        }
        if (cp932) cp932Lines_.push_back(number);
        line.text = *text;
        // This view points into line.text, so it must not be used once the line has been moved
        // into lines_.
        const std::string_view t = line.text;
        while (lead < t.size() && IsBlank(t[lead])) ++lead;
        if (lead == t.size() || t[lead] == ';' || t[lead] == '#') {
            // blank or a comment
        } else if (t[lead] == '[') {
            std::size_t close = lead + 1;
            while (close < t.size() && t[close] != ']') close += t[close] == '\\' ? 2 : 1;
            // A header's section is its own index. Set relies on this when it copies the section
            // from the line it inserts after.
            section = static_cast<int>(lines_.size());
            // An escaped character is stepped over in twos, so close can land one past the end;
            // hence the less-than test. For [a\]b] the scan stops at index 5 and the name is a]b.
            if (close < t.size()) {
                line.kind = Kind::Section;
                line.name = UnescapeName(t.substr(lead + 1, close - lead - 1));
                sectionKnown = true;
            } else {
                unreadLines_.push_back(number);
                sectionKnown = false;
            }
        } else {
            std::size_t equals = lead;
            while (equals < t.size() && t[equals] != '=') equals += t[equals] == '\\' ? 2 : 1;
            if (equals < t.size()) {
                // With Key = "a b" the equals sign is at 4, the trimmed name is Key, valueAt moves
                // from 5 to 6 and the value is a b. An escaped equals sign belongs to the name.
                line.kind = Kind::Entry;
                line.name = UnescapeName(TrimEnd(t.substr(lead, equals - lead)));
                line.valueAt = equals + 1;
                while (line.valueAt < t.size() && IsBlank(t[line.valueAt])) ++line.valueAt;
                line.value = UnescapeValue(t.substr(line.valueAt));
            } else {
                unreadLines_.push_back(number);
            }
        }
        line.section = section;
        line.sectionKnown = sectionKnown;
        lines_.push_back(std::move(line));
    }
}

bool IniText::SameName(std::string_view a, std::string_view b) {
    // Setting bit 0x20 folds ASCII case, but it also makes @ equal to a backquote, so the range
    // test limits the folding to letters. The size check comes first because std::equal is given
    // no end for b.
    if (a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
            return x == y || ((x | 0x20) == (y | 0x20) && (x | 0x20) >= 'a' && (x | 0x20) <= 'z');
        }))
        return true;
    const auto ascii = [](std::string_view name) {
        return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    // For two ASCII names the comparison above is already final, which spares building two
    // wxStrings.
    if (ascii(a) && ascii(b)) return false;
    // Letters outside ASCII are compared as the toolkit compares them.
    return wxString::FromUTF8(a.data(), a.size()).CmpNoCase(wxString::FromUTF8(b.data(), b.size())) == 0;
}

int IniText::FindLine(std::string_view section, std::string_view entry) const {
    // Searching from the end makes the last duplicate win, also across separate blocks with the
    // same section name.
    for (int i = static_cast<int>(lines_.size()) - 1; i >= 0; --i) {
        const Line& line = lines_[static_cast<std::size_t>(i)];
        if (line.kind != Kind::Entry || line.section < 0 || !line.sectionKnown) continue;
        if (SameName(line.name, entry) && SameName(lines_[static_cast<std::size_t>(line.section)].name, section))
            return i;
    }
    return -1;
}

std::vector<int> IniText::EntryLines(std::string_view section, std::string_view entry,
                                     const std::function<bool(std::string_view)>& unfit) const {
    std::vector<int> found;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind != Kind::Entry || line.section < 0 || !line.sectionKnown) continue;
        if (!SameName(lines_[static_cast<std::size_t>(line.section)].name, section)) continue;
        // Section and name are checked before unfit is called, so it sees only values that were
        // asked for. Duplicates are each tested, including those Find would not return.
        if ((entry.empty() || SameName(line.name, entry)) && unfit(line.value)) found.push_back(static_cast<int>(i) + 1);
    }
    return found;
}

std::vector<int> IniText::RepeatedEntryLines(std::string_view section, std::string_view entry) const {
    std::vector<std::size_t> lines;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind != Kind::Entry || line.section < 0 || !line.sectionKnown) continue;
        if (!SameName(lines_[static_cast<std::size_t>(line.section)].name, section)) continue;
        if (entry.empty() || SameName(line.name, entry)) lines.push_back(i);
    }
    std::vector<int> found;
    for (const std::size_t i : lines) {
        const bool repeated = std::any_of(lines.begin(), lines.end(), [this, i](std::size_t other) {
            return other != i && SameName(lines_[other].name, lines_[i].name);
        });
        if (repeated) found.push_back(static_cast<int>(i) + 1);
    }
    return found;
}

std::optional<std::string> IniText::Find(std::string_view section, std::string_view entry) const {
    const int i = FindLine(section, entry);
    // An entry with an empty value still returns a string, so callers can tell it from a missing
    // one.
    if (i < 0) return std::nullopt;
    return lines_[static_cast<std::size_t>(i)].value;
}

void IniText::Set(std::string_view section, std::string_view entry, std::string_view value) {
    if (const int i = FindLine(section, entry); i >= 0) {
        // The name as written (in UTF-8 now, as the whole line is), the new value after it.
        Line& line = lines_[static_cast<std::size_t>(i)];
        // Everything before valueAt is kept, including spacing, and valueAt stays right for a
        // further Set.
        line.text = line.text.substr(0, line.valueAt) + EscapeIniValue(value);
        // The mark was taken off before text was stored, so it has to be put back here.
        line.bytes = (line.bom ? std::string(kUtf8Bom) : std::string()) + line.text;
        line.value = std::string(value);
        return;
    }
    Line added;
    added.kind = Kind::Entry;
    added.name = std::string(entry);
    added.value = std::string(value);
    added.text = EscapeIniName(entry) + "=";
    // Measured between the equals sign and the value, so that a later Set replaces just the value.
    added.valueAt = added.text.size();
    added.text += EscapeIniValue(value);
    added.bytes = added.text;
    added.ending = "\n";
    // After the last value of the section's last block, else after its header.
    int at = -1;
    for (int i = static_cast<int>(lines_.size()) - 1; i >= 0 && at < 0; --i) {
        const Line& line = lines_[static_cast<std::size_t>(i)];
        if (line.kind != Kind::Section || !SameName(line.name, section)) continue;
        at = i;
        // Lines of the block share index i, so the walk stops at the next header. With the header
        // at 4, entries at 5 and 6 and a comment at 7, at becomes 6 and the comment ends up below
        // the new entry.
        for (int k = i + 1; k < static_cast<int>(lines_.size()) && lines_[static_cast<std::size_t>(k)].section == i; ++k)
            if (lines_[static_cast<std::size_t>(k)].kind == Kind::Entry) at = k;
    }
    // Without this, a line appended after an unterminated last line would run into it.
    if (!lines_.empty() && lines_.back().ending.empty()) lines_.back().ending = "\n";
    if (at >= 0) {
        // Read before the insertion. The value is at most at, so the renumbering below leaves the
        // new line's own section alone.
        added.section = lines_[static_cast<std::size_t>(at)].section;
        lines_.insert(lines_.begin() + at + 1, std::move(added));
        // The lines after it moved: their sections' indexes too.
        for (Line& line : lines_)
            if (line.section > at) ++line.section;
        return;
    }
    Line header;
    header.kind = Kind::Section;
    header.name = std::string(section);
    header.text = "[" + EscapeIniName(section) + "]";
    header.bytes = header.text;
    header.ending = "\n";
    // The header is about to take this position, and both new lines refer to it.
    const int headerAt = static_cast<int>(lines_.size());
    header.section = headerAt;
    lines_.push_back(std::move(header));
    added.section = headerAt;
    lines_.push_back(std::move(added));
}

// Until Set is called this gives back exactly the input, since each record holds its original
// bytes and line end.
std::string IniText::Bytes() const {
    std::string out;
    for (const Line& line : lines_) {
        out += line.bytes;
        out += line.ending;
    }
    return out;
}

}  // namespace kx
