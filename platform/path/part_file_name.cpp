#include "path/part_file_name.h"

#include "path/drawn_letters.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The longest file name most file systems and servers take, in bytes.
constexpr std::size_t kLongestName = 255;
/// The letters and digits drawn for each name, and how many.
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kDrawn = 8;

}  // namespace

std::string PartFileName(std::string_view name, std::string_view prefix) {
    std::string temporary(prefix);
    temporary += DrawnLetters(kDrawn, kLetters);
    temporary += '-';
    return temporary + PartFileRest(name, prefix);
}

std::string PartFileRest(std::string_view name, std::string_view prefix) {
    // A name as long as a file system allows still fits: the name is cut to what is left, also
    // where names are kept in UTF-8 (a server, this computer's folders), where a character of two
    // bytes takes three. A cut never ends in a blank, which a server may drop from the command:
    // the blanks it would end in are drawn as "_", so that the rest keeps the length that tells
    // it was cut (dropped, a cut rest would read back as a whole shorter name).
    const std::size_t room = kLongestName - prefix.size() - kDrawn - 1;
    std::string rest = CutCp932(name, room);
    while (!rest.empty() && ToUtf8(rest).size() > room) rest = CutCp932(rest, rest.size() - 1);
    if (rest.size() < name.size()) {
        for (auto blank = rest.rbegin(); blank != rest.rend() && *blank == ' '; ++blank) *blank = '_';
    }
    return rest;
}

bool PartFileRestMayBeCut(std::string_view name, std::string_view prefix) {
    // A cut leaves no room for the next character: two bytes in the code page, three in UTF-8.
    const std::size_t room = kLongestName - prefix.size() - kDrawn - 1;
    return name.size() + 2 > room || ToUtf8(name).size() + 3 > room;
}

std::optional<std::string> NameOfPartFile(std::string_view file, std::string_view prefix) {
    if (!file.starts_with(prefix) || file.size() <= prefix.size() + kDrawn + 1) return std::nullopt;
    const std::string_view drawn = file.substr(prefix.size(), kDrawn);
    if (drawn.find_first_not_of(kLetters) != std::string_view::npos || file[prefix.size() + kDrawn] != '-') {
        return std::nullopt;
    }
    return std::string(file.substr(prefix.size() + kDrawn + 1));
}

}  // namespace kx
