#include "structure_file.h"

#include <algorithm>
#include <charconv>
#include <fstream>

#include "kxsb_constants.h"
#include "pagegen/page_text.h"
#include "path/path_codec.h"

namespace kx {
namespace {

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

}  // namespace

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

bool ParseStructureLines(const std::vector<std::string>& lines, std::string_view folder,
                         ImportedPage& page) {
    std::vector<std::string> fields;
    for (const std::string& line : lines) SplitFields(line, ',', fields);

    const std::string prefix(folder);
    auto withFolder = [&prefix](const std::string& field) { return field.empty() ? field : prefix + field; };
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
            if (pos == 0 && UpperCaseAscii(field) != KXSB_STRUCTURE_MAGIC) return false;
            if (pos < 7) {
                *texts[pos] = pos == 2 ? prefix + field : field;
            } else {
                firstLeft = 2 * CountOf(field);
                // The authoring program writes both lists always: after an empty first list
                // the second count follows at once.
                stage = firstLeft > 0 ? Stage::FirstList : Stage::SecondCount;
            }
            break;
        case Stage::FirstList:
            page.pageFiles.push_back(withFolder(field));
            if (--firstLeft == 0) stage = Stage::SecondCount;
            break;
        case Stage::SecondCount:
            secondLeft = 2 * CountOf(field);
            stage = secondLeft > 0 ? Stage::SecondList : Stage::Done;
            break;
        case Stage::SecondList:
            page.assetFiles.push_back(withFolder(field));
            if (--secondLeft == 0) stage = Stage::Done;
            break;
        case Stage::Done:
            break;
        }
    }
    return true;
}

}  // namespace kx
