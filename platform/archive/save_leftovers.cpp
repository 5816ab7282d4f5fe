#include "archive/save_leftovers.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

#include "path/owner_lock.h"

namespace kx {

void RemoveSaveLeftovers(const std::filesystem::path& target, std::chrono::hours age) {
    const std::string prefix = "." + target.filename().string() + ".";
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (!std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
            continue;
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
