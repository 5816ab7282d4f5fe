#include "path/part_file_name.h"

#include <random>

#include "text/cp932.h"

namespace kx {
namespace {

/// The longest file name most file systems and servers take, in bytes.
constexpr std::size_t kLongestName = 255;

}  // namespace

std::string PartFileName(std::string_view name, std::string_view prefix) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Drawn from the system's source each time: two programs, even two started from one, never
    // follow one sequence.
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string temporary(prefix);
    for (int i = 0; i < 8; ++i) temporary += kLetters[pick(random)];
    temporary += '-';
    // A name as long as a file system allows still fits: the name is cut to what is left (never
    // to a blank at the end, which a server may drop from the command), also where names are kept
    // in UTF-8 (a server, this computer's folders), where a character of two bytes takes three.
    const std::size_t room = kLongestName - temporary.size();
    std::string rest = CutCp932(name, room);
    while (!rest.empty() && ToUtf8(rest).size() > room) rest = CutCp932(rest, rest.size() - 1);
    if (rest.size() < name.size()) {
        while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    }
    return temporary + rest;
}

}  // namespace kx
