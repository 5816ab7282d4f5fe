#include "archive/save_leftovers.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

#include "path/owner_lock.h"

namespace kx {
namespace {

/// The start of every save's temporary file name, and the letters drawn after it.
constexpr std::string_view kPrefix = ".kxnew-";
constexpr std::size_t kDrawn = 6;
/// The longest file name most file systems take, in bytes.
constexpr std::size_t kLongestName = 255;

/// name as a temporary file's name keeps it: cut to the room left after the prefix, the drawn
/// letters and the "-", never inside a character.
std::string_view KeptName(std::string_view name) {
    constexpr std::size_t room = kLongestName - kPrefix.size() - kDrawn - 1;
    if (name.size() <= room) return name;
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut);
}

}  // namespace

std::string SaveTemporaryPattern(std::string_view name, int& suffixLength) {
    std::string pattern(kPrefix);
    pattern.append(kDrawn, 'X');
    pattern += '-';
    pattern += KeptName(name);
    suffixLength = static_cast<int>(pattern.size() - kPrefix.size() - kDrawn);
    return pattern;
}

std::optional<SaveTemporaryName> ReadSaveTemporaryName(std::string_view file) {
    if (!file.starts_with(kPrefix) || file.size() <= kPrefix.size() + kDrawn + 1) return std::nullopt;
    const std::string_view drawn = file.substr(kPrefix.size(), kDrawn);
    if (!std::all_of(drawn.begin(), drawn.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }) ||
        file[kPrefix.size() + kDrawn] != '-') {
        return std::nullopt;
    }
    return SaveTemporaryName{std::string(drawn), std::string(file.substr(kPrefix.size() + kDrawn + 1))};
}

bool IsSaveTemporaryOf(std::string_view file, std::string_view name) {
    const std::optional<SaveTemporaryName> read = ReadSaveTemporaryName(file);
    return read && read->name == KeptName(name);
}

void RemoveSaveLeftovers(const std::filesystem::path& target, std::chrono::hours age) {
    const std::string name = target.filename().string();
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!IsSaveTemporaryOf(it->path().filename().string(), name)) continue;
        std::error_code fileEc;
        if (it->is_symlink(fileEc) || !it->is_regular_file(fileEc)) continue;
        const auto written = std::filesystem::last_write_time(it->path(), fileEc);
        if (fileEc || now - written < age) continue;
        // Held by no save (a file that cannot be opened is taken as held), and kept so until
        // it is gone.
        const OwnerLock gone(it->path());
        if (!gone.Taken()) continue;
        std::filesystem::remove(it->path(), fileEc);
    }
}

}  // namespace kx
