#include "profile/recent_file_merge.h"

#include <algorithm>

namespace kx {
namespace {

bool Holds(const std::vector<std::string>& list, const std::string& path) {
    return std::find(list.begin(), list.end(), path) != list.end();
}

}  // namespace

std::vector<std::string> MergeRecentFiles(const std::vector<std::string>& read, const std::vector<std::string>& own,
                                          const std::vector<std::string>& stored, std::size_t count) {
    // The end of the own list that is still in the order it was read is what the program left
    // as it was; what comes before it, it opened or saved.
    std::size_t untouched = own.size();
    std::size_t readBefore = read.size();
    while (untouched > 0) {
        const auto at = std::find(read.rend() - static_cast<std::ptrdiff_t>(readBefore), read.rend(), own[untouched - 1]);
        if (at == read.rend()) break;
        readBefore = static_cast<std::size_t>(read.rend() - at) - 1;
        --untouched;
    }
    std::vector<std::string> merged;
    for (std::size_t i = 0; i < untouched; ++i)
        if (!Holds(merged, own[i])) merged.push_back(own[i]);
    for (const std::string& path : stored) {
        const bool takenOff = Holds(read, path) && !Holds(own, path);
        if (!path.empty() && !takenOff && !Holds(merged, path)) merged.push_back(path);
    }
    if (merged.size() > count) merged.resize(count);
    return merged;
}

}  // namespace kx
