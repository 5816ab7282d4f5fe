#include "structure/structure_file.h"

#include <algorithm>
#include <charconv>
#include <fstream>

#include "constants/kx_constants.h"
#include "path/path_codec.h"

namespace kx {
namespace {

// ---- Writing ------------------------------------------------------------------------------------

/// A field as it is written: quoted only when it would otherwise not read back whole. (',', '"'
/// and the line ends are single bytes that are never the trail byte of a CP932 character.)
void AddField(std::string& out, std::string_view field) {
    const bool quoted = field.find_first_of(",\r\n") != std::string_view::npos || field.starts_with('"');
    if (!quoted) {
        out += field;
    } else {
        out += '"';
        for (char c : field) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    out += ',';
}

void AddPairs(std::string& out, const std::vector<std::string>& pairs) {
    AddField(out, std::to_string(pairs.size() / 2));
    for (const std::string& text : pairs) AddField(out, text);
}

// ---- Reading ------------------------------------------------------------------------------------

/// The decimal number of a count field (leading white space and a sign as the C library reads
/// them; 0 when there is no number).
long CountOf(std::string_view field) {
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    long value = 0;
    std::from_chars(field.data(), field.data() + field.size(), value);
    // No file holds more pairs than this; a larger count only means "the rest of the file".
    constexpr long MAX_PAIRS = 1L << 24;
    return value < 0 ? 0 : std::min(value, MAX_PAIRS);
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

/// The quoted field that starts at text[start] (a '"'): its value and the position after its
/// closing quote, or false when no closing quote stands right before a separator or the end.
bool ReadQuotedField(std::string_view text, std::size_t start, std::string& value, std::size_t& end) {
    value.clear();
    for (std::size_t i = start + 1; i < text.size(); ++i) {
        if (text[i] != '"') {
            value += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '"') {
            value += '"';
            ++i;
            continue;
        }
        end = i + 1;
        return end == text.size() || text[end] == ',' || text[end] == '\n';
    }
    return false;
}

}  // namespace

std::string StructureCsvText(const CStructureInfo& info) {
    std::string out;
    AddField(out, SCORM_BUILDER_RECORD_TAG);
    AddField(out, SCORM_BUILDER_RECORD_CODE);
    AddField(out, info.m_strPageFileName);
    AddField(out, info.m_strReserved);
    AddField(out, info.m_strTitle);
    AddField(out, info.m_strMasteryScore);
    AddField(out, info.m_strMaxTimeAllowed);
    AddPairs(out, info.m_supportFiles);
    AddPairs(out, info.m_mediaFiles);
    return out;
}

bool ReadStructureLines(std::string_view path, std::vector<std::string>& lines) {
    std::ifstream file(NativePath(path), std::ios::binary);
    if (!file) return false;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    lines.emplace_back();
    return true;
}

void SplitFields(std::string_view text, char separator, std::vector<std::string>& fields) {
    std::size_t start = 0;
    for (std::size_t pos = text.find(separator); pos != std::string_view::npos;
         pos = text.find(separator, start)) {
        fields.emplace_back(text.substr(start, pos - start));
        start = pos + 1;
    }
    fields.emplace_back(text.substr(start));
}

std::vector<std::string> StructureFields(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines[i];
    }
    std::vector<std::string> fields;
    std::size_t pos = 0;
    for (;;) {
        std::string value;
        std::size_t end = 0;
        if (pos < text.size() && text[pos] == '"' && ReadQuotedField(text, pos, value, end)) {
            fields.push_back(std::move(value));
        } else {
            end = std::min(text.find_first_of(",\n", pos), text.size());
            fields.emplace_back(std::string_view(text).substr(pos, end - pos));
        }
        if (end >= text.size()) return fields;
        pos = end + 1;
    }
}

bool ParseStructureLines(const std::vector<std::string>& lines, std::string_view folder,
                         ImportedPage& page) {
    const std::vector<std::string> fields = StructureFields(lines);
    const std::string prefix(folder);
    // Only names inside the exported folder are taken.
    auto file = [&prefix](const std::string& field, std::string& out) {
        if (!field.empty() && !IsContainedRelativePathText(field)) return false;
        out = field.empty() ? field : prefix + field;
        return true;
    };
    std::string* const texts[] = {&page.strMagic, &page.strVersion, &page.strPagePath,
                                  &page.strExtraFile, &page.strTitle, &page.strMasteryScore,
                                  &page.strMaxTimeAllowed};
    // The counts of the lists are of pairs; twice a count is the number of fields that follow.
    long firstLeft = 0;
    long secondLeft = 0;
    enum class Stage { Texts, FirstList, SecondCount, SecondList, Done } stage = Stage::Texts;
    for (std::size_t pos = 0; pos < fields.size() && stage != Stage::Done; ++pos) {
        const std::string& field = fields[pos];
        switch (stage) {
        case Stage::Texts:
            if (pos == 0 && !EqualsIgnoringAsciiCase(field, SCORM_BUILDER_RECORD_TAG)) return false;
            if (pos == 2) {
                // The page itself is always named.
                if (!IsContainedRelativePathText(field)) return false;
                page.strPagePath = prefix + field;
            } else if (pos == 3) {
                if (!file(field, page.strExtraFile)) return false;
            } else if (pos < 7) {
                *texts[pos] = field;
            } else {
                firstLeft = 2 * CountOf(field);
                // The authoring program writes both lists always: after an empty first list
                // the second count follows at once.
                stage = firstLeft > 0 ? Stage::FirstList : Stage::SecondCount;
            }
            break;
        case Stage::FirstList:
            if (!file(field, page.pageFiles.emplace_back())) return false;
            if (--firstLeft == 0) stage = Stage::SecondCount;
            break;
        case Stage::SecondCount:
            secondLeft = 2 * CountOf(field);
            stage = secondLeft > 0 ? Stage::SecondList : Stage::Done;
            break;
        case Stage::SecondList:
            if (!file(field, page.assetFiles.emplace_back())) return false;
            if (--secondLeft == 0) stage = Stage::Done;
            break;
        case Stage::Done:
            break;
        }
    }
    return true;
}

}  // namespace kx
