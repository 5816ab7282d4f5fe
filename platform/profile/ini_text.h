// The lines of a settings (INI) file: values found and changed by section and value name, every
// other line kept byte for byte.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

/// A settings file as its lines. Lines are read as UTF-8, and a line that is not UTF-8 as code
/// page 932 (text an author typed with an editor that saves in it); a line that is neither, or
/// that is no comment, section header or "name=value", is not understood: it is kept as it is
/// and counted as unread. The entries under a section header that could not be read belong to
/// no section. Section and value names are compared without regard to case; names and values
/// take the backslash escapes the files have always had ("Require\ TLS", "host\:21", values in
/// quotes with \n, \t, \r, \\ and \").
class IniText {
public:
    explicit IniText(std::string_view bytes);

    /// The value of the last line that names it (names and value in UTF-8); nothing when none.
    [[nodiscard]] std::optional<std::string> Find(std::string_view section, std::string_view entry) const;
    /// Sets the value (UTF-8): the line that holds it is rewritten (keeping its name as written),
    /// else a line is added after the last value of the section, else the section is added at
    /// the end. Every other line stays as it was.
    void Set(std::string_view section, std::string_view entry, std::string_view value);

    /// The file's bytes with the changes made.
    [[nodiscard]] std::string Bytes() const;

    /// The numbers (from 1) of the lines read as code page 932, and of the lines not understood.
    [[nodiscard]] const std::vector<int>& Cp932Lines() const { return cp932Lines_; }
    [[nodiscard]] const std::vector<int>& UnreadLines() const { return unreadLines_; }
    /// The numbers (from 1) of the lines that give a value of entry in section (of every entry
    /// of section when entry is empty) that unfit answers true for (the value in UTF-8).
    [[nodiscard]] std::vector<int> EntryLines(std::string_view section, std::string_view entry,
                                              const std::function<bool(std::string_view)>& unfit) const;
    /// The numbers (from 1) of the lines that give a value of entry in section (of any entry of
    /// section when entry is empty) that another line gives too: which of them holds is
    /// uncertain (an editor's copy pasted under the old line, say).
    [[nodiscard]] std::vector<int> RepeatedEntryLines(std::string_view section, std::string_view entry) const;
    /// The bytes of line number (from 1) as the file holds them.
    [[nodiscard]] const std::string& LineBytes(int number) const {
        return lines_[static_cast<std::size_t>(number - 1)].bytes;
    }

private:
    enum class Kind { Other, Section, Entry };
    struct Line {
        std::string bytes;   ///< as in the file, without its line end
        std::string ending;  ///< "\n", "\r\n", "\r" or "" (the last line without one)
        Kind kind = Kind::Other;
        std::string text;    ///< the line in UTF-8 (empty when it could not be read)
        std::string name;    ///< a section's or an entry's name, escapes undone
        std::string value;   ///< an entry's value, escapes undone
        std::size_t valueAt = 0;  ///< where the value starts in text
        int section = -1;    ///< index of the section header line the line is under (-1: none)
        bool sectionKnown = true;  ///< false under a header that could not be read
        bool bom = false;    ///< the file's first line, after the UTF-8 byte order mark
    };

    [[nodiscard]] static bool SameName(std::string_view a, std::string_view b);
    [[nodiscard]] int FindLine(std::string_view section, std::string_view entry) const;

    std::vector<Line> lines_;
    std::vector<int> cp932Lines_;
    std::vector<int> unreadLines_;
};

/// A name as the file writes it: a backslash before every ASCII character other than letters,
/// digits and "@_/-!.*%()".
[[nodiscard]] std::string EscapeIniName(std::string_view name);
/// A value as the file writes it: in quotes when it starts with a blank or a quote, with
/// backslash escapes for line breaks, tabs, backslashes (and quotes inside quotes).
[[nodiscard]] std::string EscapeIniValue(std::string_view value);

}  // namespace kx
